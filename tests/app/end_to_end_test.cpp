// Runs the built program from a directory of its own, as a user would.

#include "child_process.h"
#include "expected_sample.h"
#include "temp_dir.h"
#include "tests/tv/platform_pty_child.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the program on a terminal of its own until its interface is up, then quits it with
// Alt-X. Its exit code, or -1 when the interface never showed.
int runInterfaceAndQuit(const std::string& program) {
    pty_test::PtyChild child("xterm-256color", TPoint{80, 25}, [&] {
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
    if (!child.started() || !child.waitFor("Wrenquill", 10000)) {
        return -1;
    }
    child.send("\x1bx");
    return child.exitCode();
}

// Without a terminal the interface cannot start: one line on standard error, exit status 2.
void expectNoInterface(const ProgramResult& result) {
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    ASSERT_FALSE(result.err.empty());
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(WQ_BINARY_DIR "/wrenquill", program());
        ASSERT_EQ(::chmod(program().c_str(), 0755), 0);
    }
    std::string program() const { return dir.file("wrenquill"); }
    std::string notFound() const {
        return dir.file("wrenquill.CFG") +
               " not found.\nCreating a sample.\nEdit it and run wrenquill again.\n";
    }
    TempDir dir;
};

TEST_F(EndToEndTest, MissingConfigurationThenTheSampleInPlace) {
    const ProgramResult first = runProgram({program()}, "\n");
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_EQ(first.out, notFound() + "Press Enter.\n");
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(dir.read("wrenquill.CFG"), expectedSample);

    // With the sample in place the program goes on to its interface.
    expectNoInterface(runProgram({program()}, ""));
    EXPECT_EQ(runInterfaceAndQuit(program()), 0);
    EXPECT_EQ(dir.read("wrenquill.CFG"), expectedSample);
}

TEST_F(EndToEndTest, WithoutAnyInputItEndsAtOnce) {
    const ProgramResult result = runProgram({program()}, "");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, notFound() + "Press Enter.\n");
}

TEST_F(EndToEndTest, StartedThroughALinkItReadsBesideItsRealFile) {
    TempDir other;
    ASSERT_EQ(::symlink(program().c_str(), other.file("mailer").c_str()), 0);
    dir.write("wrenquill.CFG", "USER=x\r\n");
    expectNoInterface(runProgram({other.file("mailer")}, ""));
    EXPECT_EQ(runInterfaceAndQuit(other.file("mailer")), 0);
    EXPECT_FALSE(other.exists("mailer.CFG"));
}

TEST_F(EndToEndTest, DirectoryInThePlaceOfTheFile) {
    ASSERT_EQ(::mkdir(dir.file("wrenquill.CFG").c_str(), 0755), 0);
    const ProgramResult result = runProgram({program()}, "\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, notFound() + "Press Enter.\n");
    EXPECT_EQ(result.err, "Creating sample configuration failed.");
}

TEST_F(EndToEndTest, EmptyConfigurationStartsWithTheDefaults) {
    dir.write("wrenquill.CFG", "");
    expectNoInterface(runProgram({program()}, ""));
    EXPECT_EQ(runInterfaceAndQuit(program()), 0);
}

TEST_F(EndToEndTest, ADumbTerminalCannotShowTheInterface) {
    dir.write("wrenquill.CFG", "");
    pty_test::PtyChild child("dumb", TPoint{80, 25}, [&] {
        ::execl(program().c_str(), program().c_str(), static_cast<char*>(nullptr));
        return 127;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 2);
    const std::string said = child.takeOutput();
    // One line, and nothing that would set up the terminal.
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

} // namespace
