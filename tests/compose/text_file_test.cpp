/*
 * Checks a text file writer whose stream turns each LF into CR LF on the way to disk. A file is
 * obtained either as a new one, which fails if the name is taken, or for appending; both give null
 * on failure. Text goes in through the stream, and close tells whether all of it was written.
 */
#include "compose/text_file.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

TEST(TextFile, LineFeedsReachTheFileAsCrLf) {
    TempDir dir;
    auto file = TextFile::createNew(dir.file("a.txt"));
    ASSERT_NE(file, nullptr);
    file->stream() << "one\n\ntwo" << '\n' << "three";
    EXPECT_TRUE(file->close());
    EXPECT_EQ(dir.read("a.txt"), "one\r\n\r\ntwo\r\nthree");
}

TEST(TextFile, ALongTextGoesOutWhole) {
    TempDir dir;
    // With CR LF each line takes 101 bytes, so the file grows to 101,000 bytes.
    std::string line(99, 'x');
    std::string expected;
    {
        auto file = TextFile::createNew(dir.file("long.txt"));
        ASSERT_NE(file, nullptr);
        for (int i = 0; i < 1000; ++i) {
            file->stream() << line << '\n';
            expected += line + "\r\n";
        }
        // Closed by its destructor.
    }
    EXPECT_EQ(dir.read("long.txt"), expected);
}

TEST(TextFile, CreateNewNeverTouchesWhatExists) {
    TempDir dir;
    dir.write("taken", "keep me");
    EXPECT_EQ(TextFile::createNew(dir.file("taken")), nullptr);
    EXPECT_EQ(dir.read("taken"), "keep me");
    // A link, even one that leads nowhere, is not followed.
    ASSERT_EQ(::symlink(dir.file("target").c_str(), dir.file("link").c_str()), 0);
    // The link's target does not exist, so following the link would create it; the next check
    // shows that it did not.
    EXPECT_EQ(TextFile::createNew(dir.file("link")), nullptr);
    EXPECT_FALSE(dir.exists("target"));
    // Nor is a directory or a file in a directory that is not there.
    EXPECT_EQ(TextFile::createNew(dir.path()), nullptr);
    EXPECT_EQ(TextFile::createNew(dir.file("missing/a.txt")), nullptr);
}

TEST(TextFile, AppendKeepsTheEarlierContentsAndCreatesAMissingFile) {
    TempDir dir;
    dir.write("old.txt", "before\r\n");
    auto file = TextFile::openForAppend(dir.file("old.txt"));
    ASSERT_NE(file, nullptr);
    file->stream() << "after\n";
    EXPECT_TRUE(file->close());
    EXPECT_EQ(dir.read("old.txt"), "before\r\nafter\r\n");

    auto fresh = TextFile::openForAppend(dir.file("new.txt"));
    ASSERT_NE(fresh, nullptr);
    fresh->stream() << "x";
    EXPECT_TRUE(fresh->close());
    EXPECT_EQ(dir.read("new.txt"), "x");
    EXPECT_EQ(TextFile::openForAppend(dir.file("missing/a.txt")), nullptr);
}

TEST(TextFile, AFailedWriteIsReportedByClose) {
    // On Linux this device can be opened, but writing to it fails as on a full disk. The error
    // thus comes after a successful open.
    auto file = TextFile::openForAppend("/dev/full");
    ASSERT_NE(file, nullptr);
    file->stream() << "lost\n";
    EXPECT_FALSE(file->close());
    // The stream keeps its error state after close, so it can still be asked.
    EXPECT_TRUE(file->stream().bad());
}

} // namespace
