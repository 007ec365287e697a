#include "compose/distribution_script.h"

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

TEST(DistributionScript, TheLineNamesTheRecipientAndTheFile) {
    EXPECT_EQ(scriptLine("bob@example.org", "ANN.001"), "mail bob@example.org <ANN.001\r\n");
}

TEST(DistributionScript, LinesAreAppendedToAScriptMadeWhenMissing) {
    TempDir dir;
    const std::string path = dir.file("distrib.x");
    EXPECT_TRUE(appendScriptLine(path, "mail a@b <X.001\r\n"));
    EXPECT_TRUE(appendScriptLine(path, "mail c@d <X.002\r\n"));
    EXPECT_EQ(dir.read("distrib.x"), "mail a@b <X.001\r\nmail c@d <X.002\r\n");
    EXPECT_FALSE(appendScriptLine(dir.file("missing/distrib.x"), "mail a@b <X.003\r\n"));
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
            return appendScriptLine(dir.file("distrib.x"), "mail c@d <X.002\r\n") ? 1 : 0;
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
        [&] { return appendScriptLine(dir.file("distrib.x"), "mail a@b <X.001\r\n") ? 1 : 0; }, 30);
    EXPECT_EQ(result, 0);
}

} // namespace
