/*
 * Checks what the collection does when memory runs low or out, while it scans a mailbox and while
 * it loads lines. Low memory is brought about by calling the new handler, by a probe that turns
 * true at a chosen call, or by making a chosen allocation fail. Loads do nothing while memory is
 * low, so a test has to restore the safety pool before it expects a load to work again. A scan
 * that is cut short keeps the messages it completed.
 */
#include "allocation_failure.h"
#include "mailbox/messages_collection.h"
#include "tests/support/temp_mailbox.h"
#include "tv/mem_mgr.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>

namespace {

std::string numberedMessage(const std::string& from, int count) {
    std::string body;
    for (int i = 0; i < count; ++i) {
        // Longer than a short string, so that every loaded line allocates.
        body += "body line number " + std::to_string(i) + " of the message\n";
    }
    return "From: " + from + "\nContent-Length: " + std::to_string(body.size()) + "\n\n" + body;
}

// Gives the pool back as a failed allocation would.
void exhaustSafetyPool() {
    // operator new calls this handler when it cannot get memory, so a direct call has the same
    // effect with no failed allocation. A handler must be installed by then.
    std::get_new_handler()();
}

class LowMemoryTest : public ::testing::Test {
protected:
    LowMemoryTest() : file(numberedMessage("a", 120) + numberedMessage("b", 10)) {}
    // Each test starts with a pool of the same size, whatever the test before it used up.
    void SetUp() override { TVMemMgr::resizeSafetyPool(30720); }
    void TearDown() override {
        // Comes first: a test that ended at a failed ASSERT may have left a failure armed, and it
        // could strike while the pool is made again.
        allocation_failure::disarm();
        TVMemMgr::resizeSafetyPool(TVMemMgr::defaultSafetyPoolSize);
    }
    TempMailbox file;
};

TEST_F(LowMemoryTest, LoadsDoNothingWhileMemoryIsLow) {
    TMessagesCollection messages(file.path(), lowMemory, nullptr);
    ASSERT_EQ(messages.messageCount(), 2);
    MessageInfo& a = messages.messageAt(0);
    messages.loadBodyLines(0, 0, 19);
    ASSERT_NE(a.loadedBodyLines(), nullptr);

    exhaustSafetyPool();
    ASSERT_TRUE(lowMemory());
    messages.loadBodyLines(0, 100, 119);
    ASSERT_NE(a.loadedBodyLines(), nullptr);
    // The refused load leaves the held lines as they were. It does not drop block 0 to make room
    // for block 2.
    EXPECT_EQ(a.firstLoadedLine(), 0);
    EXPECT_EQ(a.loadedBodyLines()->size(), 50u);
    messages.loadHeaderLines(0);
    EXPECT_EQ(a.loadedHeaderLines(), nullptr);

    // Once the pool is made again on idle, loads work again.
    TVMemMgr::restoreSafetyPool();
    messages.loadBodyLines(0, 100, 119);
    EXPECT_EQ(a.firstLoadedLine(), 100);
    messages.loadHeaderLines(0);
    ASSERT_NE(a.loadedHeaderLines(), nullptr);
    EXPECT_EQ(a.loadedHeaderLines()->size(), 2u);
}

TEST_F(LowMemoryTest, ScanReadsNoMessageWhenMemoryIsAlreadyLow) {
    exhaustSafetyPool();
    TMessagesCollection messages(file.path(), lowMemory, nullptr);
    // The file is opened all the same; only the scan stops, before its first message.
    EXPECT_TRUE(messages.fileOpen());
    EXPECT_EQ(messages.messageCount(), 0);
}

// The probe is a plain function without state of its own, so its counters are global. Set both
// before making a collection, since its scan starts calling the probe at once.
int probeCalls = 0;
int probeTrueFrom = 0;
bool countingProbe() {
    // The first call counts as 1, and once the probe turns true it stays true.
    return ++probeCalls >= probeTrueFrom;
}

TEST_F(LowMemoryTest, LowMemoryDuringAHeaderEndsItAndStopsTheScan) {
    // Tests: before message a (1), before its three lines (2-4); before message b (5),
    // before "From: b" (6), before "Content-Length: 2" (7), before "Subject: s" (8).
    TempMailbox mailbox("From: a\nContent-Length: 2\n\nab\n"
                        "From: b\nContent-Length: 2\nSubject: s\n\ncd\n"
                        "From: c\nContent-Length: 2\n\nef\n");
    probeCalls = 0;
    // By the eighth test b has its sender and its length, which is enough to keep it. Its header
    // ends there with two lines, and message c is not begun.
    probeTrueFrom = 8;
    TMessagesCollection messages(mailbox.path(), countingProbe, nullptr);
    ASSERT_EQ(messages.messageCount(), 2);
    EXPECT_EQ(*messages.messageAt(0).from(), "a");
    const MessageInfo& b = messages.messageAt(1);
    EXPECT_EQ(*b.from(), "b");
    EXPECT_EQ(b.headerLineCount(), 2);
    EXPECT_FALSE(b.subject());
    // The body is still scanned: "Subject: s" is its one line (11 counted >= 2).
    EXPECT_EQ(b.bodyLineCount(), 1);
    EXPECT_EQ(b.bodyWidth(), 10);
}

TEST_F(LowMemoryTest, LowMemoryInAHeaderWithoutLengthYetDropsTheMessage) {
    TempMailbox mailbox("From: a\nContent-Length: 2\n\nab\n"
                        "From: b\nContent-Length: 2\n\ncd\n");
    probeCalls = 0;
    probeTrueFrom = 6; // before "From: b"
    TMessagesCollection messages(mailbox.path(), countingProbe, nullptr);
    // Message b had no Content-Length when its header was broken off, so the end of its body is
    // unknown and it is not kept.
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(*messages.messageAt(0).from(), "a");
}

class AllocationFailureTest : public LowMemoryTest {
protected:
    void SetUp() override {
        // The skip returns from SetUp, so the test body does not run. TearDown still does.
        if (!allocation_failure::available()) {
            GTEST_SKIP() << "the sanitizers replace the allocator";
        }
        LowMemoryTest::SetUp();
    }
};

TEST_F(AllocationFailureTest, FailureThatThePoolRescuesCompletesTheLoadAndLeavesLowMemory) {
    TMessagesCollection messages(file.path(), lowMemory, nullptr);
    MessageInfo& a = messages.messageAt(0);
    // The third allocation fails, but the pool given back lets it succeed after all. The load
    // completes with its 50 lines, and the spent pool leaves memory low.
    allocation_failure::failAt(3, true);
    messages.loadBodyLines(0, 0, 19);
    // Disarmed before the checks, because they may allocate too and would meet the armed failure.
    allocation_failure::disarm();
    EXPECT_TRUE(lowMemory());
    ASSERT_NE(a.loadedBodyLines(), nullptr);
    EXPECT_EQ(a.loadedBodyLines()->size(), 50u);
    // The next load does nothing until the pool is made again.
    messages.loadBodyLines(0, 60, 70);
    EXPECT_EQ(a.firstLoadedLine(), 0);
    EXPECT_EQ(a.loadedBodyLines()->size(), 50u);
}

TEST_F(AllocationFailureTest, OutOfMemoryInAFirstLoadLeavesNoLines) {
    TMessagesCollection messages(file.path(), lowMemory, nullptr);
    MessageInfo& a = messages.messageAt(0);
    allocation_failure::failAt(1, false);
    messages.loadBodyLines(0, 0, 19);
    allocation_failure::disarm();
    EXPECT_EQ(a.loadedBodyLines(), nullptr);
    EXPECT_EQ(a.firstLoadedLine(), 0);
    EXPECT_TRUE(lowMemory());
}

TEST_F(AllocationFailureTest, OutOfMemoryInALaterBlockReleasesEveryLoadedLine) {
    TMessagesCollection messages(file.path(), lowMemory, nullptr);
    MessageInfo& a = messages.messageAt(0);
    messages.loadBodyLines(0, 0, 19);
    ASSERT_EQ(a.loadedBodyLines()->size(), 50u);
    // The failure strikes at several depths of the load, from its first allocation to one well
    // inside the 50 lines of block 1.
    for (long n : {1L, 2L, 10L, 40L}) {
        SCOPED_TRACE(n);
        // The round before left memory low and no lines held. Without a new pool the next load
        // would do nothing.
        TVMemMgr::restoreSafetyPool();
        messages.loadBodyLines(0, 0, 19);
        ASSERT_NE(a.loadedBodyLines(), nullptr);
        allocation_failure::failAt(n, false);
        messages.loadBodyLines(0, 45, 64);
        long seen = allocation_failure::allocationsSeen();
        allocation_failure::disarm();
        // Shows that the load got as far as the n-th allocation, so the failure did take place.
        EXPECT_GE(seen, n);
        // Block 0 was held before this load and goes as well: a failed load leaves no lines rather
        // than part of a range.
        EXPECT_EQ(a.loadedBodyLines(), nullptr);
        EXPECT_EQ(a.firstLoadedLine(), 0);
    }
}

TEST_F(AllocationFailureTest, OutOfMemoryWhileReadingHeaderLinesLeavesNone) {
    TMessagesCollection messages(file.path(), lowMemory, nullptr);
    MessageInfo& a = messages.messageAt(0);
    allocation_failure::failAt(2, false);
    messages.loadHeaderLines(0);
    allocation_failure::disarm();
    EXPECT_EQ(a.loadedHeaderLines(), nullptr);
    TVMemMgr::restoreSafetyPool();
    // Held header lines are not read again, so a partial list left by the failure would have been
    // taken for the whole header. This load reads it anew.
    messages.loadHeaderLines(0);
    ASSERT_NE(a.loadedHeaderLines(), nullptr);
    EXPECT_EQ((*a.loadedHeaderLines())[0], "From: a");
}

TEST_F(AllocationFailureTest, OutOfMemoryWhileOpeningGivesAnEmptyCollection) {
    // The optional lets the constructor run inside EXPECT_NO_THROW and keeps the collection alive
    // for the checks after it.
    std::optional<TMessagesCollection> messages;
    allocation_failure::failAt(1, false);
    EXPECT_NO_THROW(messages.emplace(file.path(), lowMemory, nullptr));
    allocation_failure::disarm();
    ASSERT_TRUE(messages.has_value());
    EXPECT_EQ(messages->messageCount(), 0);
    EXPECT_FALSE(messages->fileOpen());
}

// Every allocation from the n-th of the opening on fails, for every n: the constructor never
// throws, and keeps only whole messages, more of them the later memory runs out.
TEST_F(AllocationFailureTest, FailureAnywhereInTheScanKeepsTheMessagesCompletedBefore) {
    // No opening gets as far as this number, so nothing fails and the allocations are only
    // counted.
    allocation_failure::failAt(1L << 40, false);
    { TMessagesCollection counting(file.path(), lowMemory, nullptr); }
    long total = allocation_failure::allocationsSeen();
    allocation_failure::disarm();
    ASSERT_GT(total, 5);

    int previous = 0;
    // The last round, total + 1, lies past every counted allocation, so it ends with both
    // messages.
    for (long n = 1; n <= total + 1; ++n) {
        SCOPED_TRACE(n);
        // With memory still low from the round before, the scan would read no message and the
        // count would drop below previous.
        TVMemMgr::restoreSafetyPool();
        std::optional<TMessagesCollection> messages;
        allocation_failure::failAt(n, false);
        EXPECT_NO_THROW(messages.emplace(file.path(), lowMemory, nullptr));
        allocation_failure::disarm();
        ASSERT_TRUE(messages.has_value());
        int count = messages->messageCount();
        EXPECT_GE(count, previous);
        previous = count;
        for (int i = 0; i < count; ++i) {
            const MessageInfo& m = messages->messageAt(i);
            EXPECT_EQ(m.bodyLineCount(), *m.from() == "a" ? 120 : 10);
            EXPECT_EQ(m.blockCount(), *m.from() == "a" ? 3u : 1u);
        }
    }
    EXPECT_EQ(previous, 2);
}

// The same with helper threads, which recognise the header fields: a message whose fields could
// not be recognised is not kept, nor is any after it.
TEST_F(AllocationFailureTest, FailureAnywhereInAScanWithHelpersKeepsOnlyWholeMessages) {
    constexpr unsigned helpers = 2;
    allocation_failure::failAt(1L << 40, false);
    { TMessagesCollection counting(file.path(), lowMemory, nullptr, helpers); }
    long total = allocation_failure::allocationsSeen();
    allocation_failure::disarm();
    ASSERT_GT(total, 5);

    // Helper threads can allocate in a different order each time, so the counts of successive
    // rounds are not compared here.
    for (long n = 1; n <= total + 1; ++n) {
        SCOPED_TRACE(n);
        TVMemMgr::restoreSafetyPool();
        std::optional<TMessagesCollection> messages;
        allocation_failure::failAt(n, false);
        EXPECT_NO_THROW(messages.emplace(file.path(), lowMemory, nullptr, helpers));
        allocation_failure::disarm();
        ASSERT_TRUE(messages.has_value());
        int count = messages->messageCount();
        for (int i = 0; i < count; ++i) {
            const MessageInfo& m = messages->messageAt(i);
            // A message whose fields were not recognised would have no sender, and the next check
            // reads it.
            ASSERT_TRUE(m.from().has_value()) << "message " << i;
            // Only the first message of the file may be kept alone.
            EXPECT_EQ(*m.from(), count == 1 || i == 0 ? "a" : "b");
            EXPECT_EQ(m.bodyLineCount(), i == 0 ? 120 : 10);
        }
        if (n > total) {
            EXPECT_EQ(count, 2);
        }
    }
}

} // namespace
