#include "compose/distribution_script.h"
#include "compose/send_directory.h"

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(DistributionScript, TheLineNamesTheRecipientAndTheFile) {
    EXPECT_EQ(scriptLine("bob@example.org", "ANN.001"), "mail bob@example.org <ANN.001\r\n");
}

TEST(DistributionScript, LinesAreAppendedToAScriptMadeWhenMissing) {
    TempDir dir;
    const SendDirectory directory(dir.path() + "/");
    EXPECT_TRUE(appendScriptLine(directory, "mail a@b <X.001\r\n"));
    EXPECT_TRUE(appendScriptLine(directory, "mail c@d <X.002\r\n"));
    EXPECT_EQ(dir.read("distrib.x"), "mail a@b <X.001\r\nmail c@d <X.002\r\n");
    EXPECT_FALSE(appendScriptLine(SendDirectory(dir.file("missing/")), "mail a@b <X.003\r\n"));
}

TEST(DistributionScript, AScriptThatIsALinkIsNeverWrittenThrough) {
    TempDir dir;
    const SendDirectory directory(dir.path() + "/");
    dir.write("theirs", "kept\n");
    ASSERT_EQ(::symlink(dir.file("theirs").c_str(), dir.file("distrib.x").c_str()), 0);
    EXPECT_FALSE(appendScriptLine(directory, "mail a@b <X.001\r\n"));
    EXPECT_EQ(dir.read("theirs"), "kept\n");
    // A link that points nowhere yet is not made into a file either.
    ASSERT_EQ(::unlink(dir.file("distrib.x").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("new").c_str(), dir.file("distrib.x").c_str()), 0);
    EXPECT_FALSE(appendScriptLine(directory, "mail a@b <X.001\r\n"));
    EXPECT_FALSE(dir.exists("new"));
}

TEST(DistributionScript, ALineThatDoesNotGoInWholeIsTakenOutAgain) {
    TempDir dir;
    const std::string earlier = "mail a@b <X.001\r\n";
    dir.write("distrib.x", earlier);
    // A file size limit just past the script's end lets only part of the line be written.
    const int result = runInChild(
        [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{earlier.size() + 5, earlier.size() + 5};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 2;
            return appendScriptLine(SendDirectory(dir.path() + "/"), "mail c@d <X.002\r\n") ? 1 : 0;
        },
        30);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dir.read("distrib.x"), earlier);
}

TEST(DistributionScript, APipeThatNobodyReadsFailsAtOnce) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("distrib.x").c_str(), 0600), 0);
    // In a child, so that an open that waits for a reader ends as a failure, not a hang.
    const int result = runInChild(
        [&] {
            return appendScriptLine(SendDirectory(dir.path() + "/"), "mail a@b <X.001\r\n") ? 1 : 0;
        },
        30);
    EXPECT_EQ(result, 0);
}

} // namespace
