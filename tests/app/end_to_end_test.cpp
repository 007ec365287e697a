// Runs the built program from a directory of its own, as a user would.

#include "tests/support/child_process.h"
#include "tests/support/expected_sample.h"
#include "tests/support/platform_pty_child.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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
    EXPECT_EQ(result.err, "wrenquill: standard input and output must be a terminal\n");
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

// A terminal it cannot drive: one line (the terminal ends it with CR LF), nothing that would
// set up the terminal, exit status 2.
TEST_F(EndToEndTest, ATerminalItCannotDriveGetsOneLineAndStatusTwo) {
    dir.write("wrenquill.CFG", "");
    const std::pair<const char*, std::string> terminals[] = {
        {"dumb", "wrenquill: the terminal type 'dumb' cannot show the interface\r\n"},
        {"no-such-terminal", "wrenquill: the terminal type 'no-such-terminal' is unknown\r\n"},
    };
    for (const auto& [term, line] : terminals) {
        SCOPED_TRACE(term);
        pty_test::PtyChild child(term, TPoint{80, 25}, [&] {
            ::execl(program().c_str(), program().c_str(), static_cast<char*>(nullptr));
            return 127;
        });
        ASSERT_TRUE(child.started());
        EXPECT_EQ(child.exitCode(), 2);
        EXPECT_EQ(child.takeOutput(), line);
    }
}

} // namespace
