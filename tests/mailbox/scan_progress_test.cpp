// The scan's progress: told every few megabytes and at the end, on the opening thread, and the
// collection the same with or without it.

#include "mailbox/messages_collection.h"
#include "mailbox/scan_progress.h"
#include "same_collection.h"
#include "tests/support/temp_mailbox.h"
#include "tools/mailbox_generator.h"
#include "tv/mem_mgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

// The slack allowed beyond one step between two reports.
constexpr std::int64_t megabyte = 1 << 20;

struct Report {
    std::int64_t bytesRead;
    std::int64_t fileSize;
    std::thread::id thread;
};

// Keeps each report with the thread that made it. The vector has no lock, so this relies on
// scanned being called from one thread at a time; the test below checks that it is the opening
// one.
class RecordingProgress : public ScanProgress {
public:
    void scanned(std::int64_t bytesRead, std::int64_t fileSize) override {
        reports.push_back({bytesRead, fileSize, std::this_thread::get_id()});
    }
    std::vector<Report> reports;
};

// Gives -1 when the file cannot be examined, which then fails the size check of the large cases.
std::int64_t sizeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

// About 25 MB of ordinary messages, and one message whose body alone is about 25 MB.
MailboxGeneratorOptions manyMessages() {
    MailboxGeneratorOptions o;
    o.seed = 21;
    o.messages = 4000;
    o.minBodyLines = 10;
    o.maxBodyLines = 200;
    return o;
}

MailboxGeneratorOptions oneLongMessage() {
    MailboxGeneratorOptions o;
    o.seed = 22;
    o.messages = 1;
    // Equal limits fix the body at exactly 400,000 lines.
    o.minBodyLines = o.maxBodyLines = 400000;
    return o;
}

struct Case {
    const char* name;
    MailboxGeneratorOptions options;
};

// The second mailbox holds a single message, so its reports can keep their distance only if they
// also come from within a body.
const Case cases[] = {{"many messages", manyMessages()}, {"one long message", oneLongMessage()}};

TEST(ScanProgressTest, AProgressChangesNothing) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempMailbox file(MailboxGenerator::generate(c.options));
        // The reference for both runs below: no helpers and no progress.
        TMessagesCollection without(file.path(), lowMemory, nullptr, 0);
        ASSERT_GT(without.messageCount(), 0);
        for (unsigned workers : {0u, 3u}) {
            SCOPED_TRACE(workers);
            RecordingProgress progress;
            TMessagesCollection with(file.path(), lowMemory, nullptr, workers, &progress);
            EXPECT_FALSE(progress.reports.empty());
            expectSameCollection(without, with);
        }
    }
}

TEST(ScanProgressTest, TheScanTellsEveryFewMegabytesOnTheOpeningThread) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempMailbox file(MailboxGenerator::generate(c.options));
        const std::int64_t size = sizeOf(file.path());
        // More than five steps long, so that there are several distances between reports to check.
        ASSERT_GT(size, 5 * ScanProgress::stepBytes);
        for (unsigned workers : {0u, 3u}) {
            SCOPED_TRACE(workers);
            RecordingProgress progress;
            TMessagesCollection messages(file.path(), lowMemory, nullptr, workers, &progress);
            const std::vector<Report>& reports = progress.reports;
            ASSERT_FALSE(reports.empty());
            std::int64_t before = 0;
            for (const Report& r : reports) {
                EXPECT_EQ(r.fileSize, size);
                EXPECT_EQ(r.thread, std::this_thread::get_id());
                EXPECT_LE(r.bytesRead, size);
                // Not much more than a step apart: the pass reports as it reads.
                EXPECT_GT(r.bytesRead, before);
                // The distance is measured from 0 for the first report, so that one may not come
                // late either.
                EXPECT_LT(r.bytesRead - before, ScanProgress::stepBytes + megabyte);
                // The last report marks the end of the file and may follow the one before it by
                // less than a step. r refers to the element itself, so comparing addresses finds
                // the last one.
                if (&r != &reports.back()) {
                    EXPECT_GE(r.bytesRead - before, ScanProgress::stepBytes);
                }
                before = r.bytesRead;
            }
            // The last report is the end of the file.
            EXPECT_EQ(reports.back().bytesRead, size);
        }
    }
}

TEST(ScanProgressTest, ASmallFileIsReportedAtItsEndOnly) {
    MailboxGeneratorOptions small = manyMessages();
    // 300 of the 4,000 messages, or roughly 25 MB * 300 / 4000 = 1.9 MB; the assertion below makes
    // sure this stays under one step.
    small.messages = 300;
    TempMailbox file(MailboxGenerator::generate(small));
    const std::int64_t size = sizeOf(file.path());
    ASSERT_LT(size, ScanProgress::stepBytes);
    TempMailbox empty("");
    for (unsigned workers : {0u, 3u}) {
        SCOPED_TRACE(workers);
        RecordingProgress progress;
        TMessagesCollection messages(file.path(), lowMemory, nullptr, workers, &progress);
        // This has to stop the test on failure, since the lines below read element 0.
        ASSERT_EQ(progress.reports.size(), 1u);
        EXPECT_EQ(progress.reports[0].bytesRead, size);
        EXPECT_EQ(progress.reports[0].fileSize, size);
        // Nothing read, nothing told.
        for (const std::string& path : {empty.path(), file.path() + ".missing"}) {
            SCOPED_TRACE(path);
            RecordingProgress none;
            // The path is first an empty file and then one that doesn't exist. Neither may produce
            // a report, not even one for the end.
            TMessagesCollection nothing(path, lowMemory, nullptr, workers, &none);
            EXPECT_TRUE(none.reports.empty());
        }
    }
}

} // namespace
