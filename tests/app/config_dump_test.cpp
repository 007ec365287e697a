/*
 * Runs the built config-dump tool as a separate program on configuration files in a temporary
 * directory and compares its exit code and output exactly. A file that is missing, unreadable or
 * not a regular file gives the single line configurationFound=0 and still exit code 0. A file that
 * was read gives the settings in a fixed order, defaults included, and then the alias lines.
 */
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

const std::string tool = WQ_BINARY_DIR "/tools/config-dump";

TEST(ConfigDumpTest, MissingConfigurationPrintsOnlyTheFlagAndWritesNoSample) {
    TempDir dir;
    const ProgramResult result = runProgram({tool, dir.file("prog")}, "");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "configurationFound=0\n");
    // The start-up step creates a sample in this case; the tool must leave the directory as it
    // found it.
    EXPECT_FALSE(dir.exists("prog.CFG"));
}

TEST(ConfigDumpTest, DirectoryInsteadOfTheFile) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("prog.CFG").c_str(), 0755), 0);
    const ProgramResult result = runProgram({tool, dir.file("prog")}, "");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "configurationFound=0\n");
}

// Opening a FIFO for reading normally waits for a writer, and none ever comes here. The FIFO must
// also still be there afterwards.
TEST(ConfigDumpTest, FifoInsteadOfTheFileDoesNotBlock) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("prog.CFG").c_str(), 0644), 0);
    const ProgramResult result = runProgram({tool, dir.file("prog")}, "");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "configurationFound=0\n");
    struct stat status {};
    ASSERT_EQ(::lstat(dir.file("prog.CFG").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Mode 0 does not keep root from reading, so the tool is run through runUnprivileged to make the
// test hold under root too.
TEST(ConfigDumpTest, UnreadableFileIsLikeAMissingOne) {
    TempDir dir;
    dir.write("prog.CFG", "USER=secret\n");
    ASSERT_EQ(::chmod(dir.file("prog.CFG").c_str(), 0), 0);
    // A copy of the tool that an unprivileged user can surely reach.
    std::filesystem::copy_file(tool, dir.file("config-dump"));
    ASSERT_EQ(::chmod(dir.file("config-dump").c_str(), 0755), 0);
    const std::string copy = dir.file("config-dump");
    const std::string program = dir.file("prog");
    // 0 means that all checks passed, 1 a wrong exit code, 2 wrong output or anything on stderr.
    const int result = runUnprivileged([&] {
        const ProgramResult run = runProgram({copy, program}, "");
        if (run.exitCode != 0)
            return 1;
        return run.out == "configurationFound=0\n" && run.err.empty() ? 0 : 2;
    });
    EXPECT_EQ(result, 0);
    ::chmod(dir.file("prog.CFG").c_str(), 0644);
    EXPECT_EQ(dir.read("prog.CFG"), "USER=secret\n");
}

TEST(ConfigDumpTest, PrintsEverySettingThenEveryAliasLine) {
    TempDir dir;
    // The USER line loses its comment from the semicolon on and the blanks before it. The second,
    // empty SIGN line still adds a line to the signature. The first alias keeps the blank before
    // its equals sign, so its name is "bob " and differs from the later "bob". The last line has
    // neither an equals sign nor a line end and still counts, with an empty address.
    dir.write("prog.CFG", "MULTIUSER=0\r\n"
                          "USER=Ann\\Bee\t Cee  ;me\r\n"
                          "SIGN=Ann\tA\x01\x7f\xe9\r\n"
                          "SIGN=\r\n"
                          "EDITOR=/usr/bin/nano\r\n"
                          "EDITORPOST=+1\r\n"
                          "ALIAS=bob = bob@example.org\r\n"
                          "ALIAS=tab\tname=x\\y\r\n"
                          "ALIAS=bob=second@example.org\r\n"
                          "ALIAS=lonely");
    const ProgramResult result = runProgram({tool, dir.file("prog")}, "");
    EXPECT_EQ(result.exitCode, 0);
    // Within values a backslash is doubled, a tab becomes \t and other control or non-ASCII bytes
    // become \x and two hex digits. The only real tab in an alias line therefore parts name from
    // address.
    EXPECT_EQ(result.out, "configurationFound=1\n"
                          "MULTIUSER=0\n"
                          "USER=Ann\\\\Bee\\t Cee\n"
                          "MAILS=YOURNAME\n"
                          "SIGN=Ann\\tA\\x01\\x7f\\xe9\\n\\n\n"
                          "RECPATH=" +
                              dir.path() +
                              "/\n"
                              "SENDPATH=" +
                              dir.path() +
                              "/\n"
                              "EDITOR=/usr/bin/nano\n"
                              "EDITORPRE=\n"
                              "EDITORPOST=+1\n"
                              "ALIAS=bob \tbob@example.org\n"
                              "ALIAS=tab\\tname\tx\\\\y\n"
                              "ALIAS=bob\tsecond@example.org\n"
                              "ALIAS=lonely\t\n");
    EXPECT_EQ(result.err, "");
}

// A bare program name has no directory part, so the two mail paths fall back to "./" and not to an
// absolute path.
TEST(ConfigDumpTest, PathIsUsedAsGiven) {
    TempDir dir;
    dir.write("prog.CFG", "USER=here\n");
    const ProgramResult result = runProgram({tool, "prog"}, "", dir.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "configurationFound=1\n"
                          "MULTIUSER=1\n"
                          "USER=here\n"
                          "MAILS=YOURNAME\n"
                          "SIGN=\n"
                          "RECPATH=./\n"
                          "SENDPATH=./\n"
                          "EDITOR=/usr/bin/vi\n"
                          "EDITORPRE=\n"
                          "EDITORPOST=\n");
}

TEST(ConfigDumpTest, WithoutAPathItExplainsItsUse) {
    const ProgramResult result = runProgram({tool}, "");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "usage: config-dump PROGRAM-PATH\n");
}

} // namespace
