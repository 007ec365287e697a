// Runs the built program from a directory of its own, as a user would.

#include "child_process.h"
#include "expected_sample.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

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

    const ProgramResult second = runProgram({program()}, "");
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "");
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
    const ProgramResult result = runProgram({other.file("mailer")}, "");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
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
    const ProgramResult result = runProgram({program()}, "");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
}

} // namespace
