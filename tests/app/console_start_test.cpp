/*
 * Tests the start-up step that reads the configuration or, when there is none, writes a sample and
 * waits for Enter. String streams take the place of the console, so a test can compare what was
 * printed and see how much input was consumed. The SampleTest cases call the writer and the loader
 * directly; the ConsoleStartTest cases go through readConfiguration, which fills the global
 * settings and the alias table. The fixture resets only the settings, so tests that add aliases
 * use names of their own.
 */
#include "base/alias_table.h"
#include "base/configuration.h"

#include "tests/support/child_process.h"
#include "tests/support/expected_sample.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// file is the full path of the configuration, base the program's name without directory and
// extension.
std::string missingText(const std::string& file, const std::string& base) {
    return file + " not found.\nCreating a sample.\nEdit it and run " + base +
           " again.\nPress Enter.\n";
}

// Has no line end; the tests compare it with the whole of the error stream.
const char* const failedText = "Creating sample configuration failed.";

// Settings are reset on both sides of a test, since they are global: no test sees values from an
// earlier one, even one that stopped at a failed ASSERT.
class ConsoleStartTest : public ::testing::Test {
protected:
    void SetUp() override { settings = Settings{}; }
    void TearDown() override { settings = Settings{}; }

    // Runs the start-up step for dir/name with the given console input.
    void start(const std::string& name, const std::string& input = "\n") {
        // Replaces the stream's text and sets reading back to its start; afterwards the test can
        // read from in what the start-up step left over.
        in.str(input);
        readConfiguration(dir.file(name), in, out, err);
    }

    // Runs the start-up step for dir/prog as an unprivileged user, where the sample cannot be
    // written. 0 when it took the missing-file branch with the failure message and left every
    // setting alone; another number names the first check that failed. Without HOME and
    // XDG_CONFIG_HOME the file stays beside the program also in a directory the user cannot
    // write.
    int startUnprivilegedWithoutSample() const {
        const std::string program = dir.file("prog");
        const std::string expectedOut = missingText(dir.file("prog.CFG"), "prog");
        return runUnprivileged([&] {
            ::unsetenv("HOME");
            ::unsetenv("XDG_CONFIG_HOME");
            // This method is const, so the fixture's own streams cannot be passed to
            // readConfiguration here.
            std::istringstream input("\n");
            std::ostringstream output;
            std::ostringstream errors;
            readConfiguration(program, input, output, errors);
            if (settings.configurationFound)
                return 1;
            if (std::strcmp(settings.USER, "Anonymous Wrenquill user") != 0)
                return 2;
            if (output.str() != expectedOut)
                return 3;
            return errors.str() == failedText ? 0 : 4;
        });
    }

    TempDir dir;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
};

TEST(SampleTest, TextIsByteForByteTheSample) {
    EXPECT_EQ(std::string(sampleConfiguration()), expectedSample);
    // Twelve lines: eleven CR LF, no line end after the last.
    std::size_t crlf = 0;
    // Going on 2 bytes after each find steps over the whole pair, so no line end is counted twice.
    for (std::size_t at = expectedSample.find("\r\n"); at != std::string::npos;
         at = expectedSample.find("\r\n", at + 2))
        ++crlf;
    EXPECT_EQ(crlf, 11u);
}

TEST(SampleTest, ReadBackGivesTheSampleValues) {
    TempDir dir;
    ASSERT_TRUE(writeSampleConfiguration(dir.file("prog.CFG")));
    EXPECT_EQ(dir.read("prog.CFG"), expectedSample);
    Settings s;
    // The default is true, so without this the check below would pass even if the sample's
    // MULTIUSER line were ignored.
    s.MULTIUSER = false;
    std::vector<std::pair<std::string, std::string>> aliases;
    // The aliases go into a local vector, not the global table, where a later test expects no
    // "Sample". emplace_back copies both strings, so nothing depends on the pointers after the
    // callback returns.
    ASSERT_TRUE(loadConfiguration(
        dir.file("prog"), s, [&](const char* n, const char* a) { aliases.emplace_back(n, a); }));
    EXPECT_TRUE(s.MULTIUSER);
    EXPECT_STREQ(s.USER, "Anonymous Wrenquill user");
    // One letter shorter than the default YOURNAME, so this value shows that the sample's line was
    // read.
    EXPECT_STREQ(s.MAILS, "YOURNAM");
    EXPECT_STREQ(s.SIGN, "First Line of your signature\nSecond Line of your signature\n"
                         "maimal 800 characters CR/LF included\n");
    EXPECT_STREQ(s.RECPATH, "/elm/received/");
    EXPECT_STREQ(s.SENDPATH, "/elm/sent/");
    EXPECT_STREQ(s.EDITOR, "/usr/bin/vi");
    EXPECT_STREQ(s.EDITORPRE, "");
    EXPECT_STREQ(s.EDITORPOST, "");
    ASSERT_EQ(aliases.size(), 1u);
    EXPECT_EQ(aliases[0].first, "Sample");
    EXPECT_EQ(aliases[0].second, "someone@example.com");
}

TEST(SampleTest, NeverWrittenOverAnExistingFile) {
    TempDir dir;
    dir.write("prog.CFG", "USER=mine\n");
    EXPECT_FALSE(writeSampleConfiguration(dir.file("prog.CFG")));
    EXPECT_EQ(dir.read("prog.CFG"), "USER=mine\n");
}

// The link's target does not exist, so an ordinary creating open would go through the link and
// make that file.
TEST(SampleTest, NeverFollowsALink) {
    TempDir dir;
    ASSERT_EQ(::symlink(dir.file("target").c_str(), dir.file("prog.CFG").c_str()), 0);
    EXPECT_FALSE(writeSampleConfiguration(dir.file("prog.CFG")));
    EXPECT_FALSE(dir.exists("target"));
}

TEST(SampleTest, PartlyWrittenSampleIsRemoved) {
    TempDir dir;
    const std::string file = dir.file("prog.CFG");
    // The size limit and the signal setting hold for a whole process, so they are set in a child.
    // It returns 0 when the writer reports failure, 1 when it claims success and 2 when the limit
    // could not be set. Unless SIGXFSZ is ignored, the signal ends the child before write can
    // return an error.
    const int result = runInChild(
        [&file] {
            // A file size limit makes the write stop after 100 bytes.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{100, 100};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 2;
            return writeSampleConfiguration(file) ? 1 : 0;
        },
        10);
    EXPECT_EQ(result, 0);
    // A partial file left behind would be taken for a real configuration at the next start.
    EXPECT_FALSE(dir.exists("prog.CFG"));
}

// Exactly one line may be consumed: the second must still be in the stream. The new sample is not
// loaded in the same run, so configurationFound stays false.
TEST_F(ConsoleStartTest, MissingFileWritesTheSampleAndWaitsForOneLine) {
    start("prog", "\nnext line\n");
    EXPECT_EQ(out.str(), missingText(dir.file("prog.CFG"), "prog"));
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(dir.read("prog.CFG"), expectedSample);
    EXPECT_FALSE(settings.configurationFound);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "next line");
}

TEST_F(ConsoleStartTest, MissingFileChangesNoSettingAndAddsNoAlias) {
    start("prog");
    const Settings defaults;
    EXPECT_STREQ(settings.USER, defaults.USER);
    EXPECT_STREQ(settings.MAILS, defaults.MAILS);
    // The paths stay empty here; only a configuration that was found gets the program's directory
    // as their default.
    EXPECT_STREQ(settings.RECPATH, "");
    EXPECT_STREQ(settings.SENDPATH, "");
    EXPECT_EQ(findAlias("Sample"), nullptr);
}

// An empty stream is at its end at once; the start-up step must take that like Enter and return.
TEST_F(ConsoleStartTest, NoInputAtAllDoesNotWait) {
    start("prog", "");
    EXPECT_EQ(out.str(), missingText(dir.file("prog.CFG"), "prog"));
    EXPECT_FALSE(settings.configurationFound);
}

TEST_F(ConsoleStartTest, ProgramExtensionIsLeftOutOfTheNames) {
    // The extension goes from both names: prog.bin looks for prog.CFG and the message says to run
    // prog.
    start("prog.bin");
    EXPECT_EQ(out.str(), missingText(dir.file("prog.CFG"), "prog"));
    EXPECT_TRUE(dir.exists("prog.CFG"));
}

// An escape sequence in a file name could clear the user's screen. The escape byte is printed as a
// question mark, while the file on disk keeps the real byte in its name.
TEST_F(ConsoleStartTest, ControlBytesInTheNameAreNotSentToTheConsole) {
    start("pr\x1b[2Jog");
    EXPECT_EQ(out.str(), missingText(dir.file("pr?[2Jog.CFG"), "pr?[2Jog"));
    EXPECT_TRUE(dir.exists("pr\x1b[2Jog.CFG"));
}

TEST_F(ConsoleStartTest, FoundFileFillsTheSettingsAndTheAliasTable) {
    dir.write("prog.CFG", "USER=Ann\r\nRECPATH=/in\r\nALIAS=startAlias=ann@example.com\r\n");
    start("prog", "\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(settings.configurationFound);
    EXPECT_STREQ(settings.USER, "Ann");
    // A path without a final slash gets one; SENDPATH, which the file does not set, becomes the
    // program's directory.
    EXPECT_STREQ(settings.RECPATH, "/in/");
    EXPECT_EQ(settings.SENDPATH, dir.path() + "/");
    ASSERT_NE(findAlias("startAlias"), nullptr);
    EXPECT_STREQ(findAlias("startAlias"), "ann@example.com");
    // Nothing was read from the console.
    EXPECT_EQ(in.tellg(), 0);
}

// A later line of the same name does not replace the first, and names that differ in letter case
// are separate entries.
TEST_F(ConsoleStartTest, FirstAliasLineOfANameWinsInTheTable) {
    dir.write("prog.CFG", "ALIAS=startTwice=first@example.com\n"
                          "ALIAS=startTwice=second@example.com\n"
                          "ALIAS=StartTwice=upper@example.com\n");
    start("prog");
    ASSERT_NE(findAlias("startTwice"), nullptr);
    EXPECT_STREQ(findAlias("startTwice"), "first@example.com");
    ASSERT_NE(findAlias("StartTwice"), nullptr);
    EXPECT_STREQ(findAlias("StartTwice"), "upper@example.com");
}

// The directory cannot be read as a configuration and also blocks the sample, so both the usual
// text and the failure message appear.
TEST_F(ConsoleStartTest, DirectoryNamedLikeTheFileIsLikeAMissingOne) {
    ASSERT_EQ(::mkdir(dir.file("prog.CFG").c_str(), 0755), 0);
    start("prog");
    EXPECT_EQ(out.str(), missingText(dir.file("prog.CFG"), "prog"));
    EXPECT_EQ(err.str(), failedText);
    EXPECT_FALSE(settings.configurationFound);
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("prog.CFG").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
}

TEST_F(ConsoleStartTest, FifoNamedLikeTheFileNeitherBlocksNorIsReplaced) {
    const std::string fifo = dir.file("prog.CFG");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string program = dir.file("prog");
    // In a child with an alarm, so that a blocking open fails the test instead of hanging it.
    const int result = runInChild(
        [&program] {
            std::istringstream input("\n");
            std::ostringstream output;
            std::ostringstream errors;
            readConfiguration(program, input, output, errors);
            if (settings.configurationFound)
                return 1;
            return errors.str() == failedText ? 0 : 2;
        },
        10);
    EXPECT_EQ(result, 0);
    struct stat status {};
    // lstat looks at the entry itself, which must still be the FIFO and not a sample put in its
    // place.
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// /dev/null opens without error and reads as empty, so only its file type tells it from an empty
// configuration. Taken for one, it would set configurationFound and fill RECPATH.
TEST_F(ConsoleStartTest, LinkToADeviceIsLikeAMissingFile) {
    ASSERT_EQ(::symlink("/dev/null", dir.file("prog.CFG").c_str()), 0);
    start("prog");
    EXPECT_EQ(out.str(), missingText(dir.file("prog.CFG"), "prog"));
    EXPECT_EQ(err.str(), failedText);
    EXPECT_FALSE(settings.configurationFound);
    EXPECT_STREQ(settings.RECPATH, "");
}

// For reading, what the link leads to decides, so a configuration kept elsewhere works; only the
// writing of the sample refuses links.
TEST_F(ConsoleStartTest, LinkToARegularFileIsRead) {
    dir.write("real.cfg", "USER=linked\n");
    ASSERT_EQ(::symlink(dir.file("real.cfg").c_str(), dir.file("prog.CFG").c_str()), 0);
    start("prog");
    EXPECT_TRUE(settings.configurationFound);
    EXPECT_STREQ(settings.USER, "linked");
}

// The sample must not replace a file that exists but cannot be read, or the user's settings would
// be lost.
TEST_F(ConsoleStartTest, UnreadableFileIsLikeAMissingOneAndKept) {
    dir.write("prog.CFG", "USER=secret\n");
    ASSERT_EQ(::chmod(dir.file("prog.CFG").c_str(), 0), 0);
    EXPECT_EQ(startUnprivilegedWithoutSample(), 0);
    ::chmod(dir.file("prog.CFG").c_str(), 0644);
    EXPECT_EQ(dir.read("prog.CFG"), "USER=secret\n");
}

TEST_F(ConsoleStartTest, UnwritableDirectoryReportsTheFailedSample) {
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    // The result is kept and checked only after the mode is put back, so the directory is writable
    // again whatever came out.
    const int result = startUnprivilegedWithoutSample();
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(dir.exists("prog.CFG"));
}

} // namespace
