/*
 * Opens mailboxes made of random bytes, NULs, endless lines, extreme lengths and huge headers or
 * bodies, and checks that they are counted, cut and loaded within bounds. The tests that only need
 * the whole file walked go through openAndReadAll, which loads the header and each body block of
 * every message. Tests that check exact values open a TMessagesCollection of their own. In both, a
 * load call has to come before the matching loadedHeaderLines or loadedBodyLines, whose result is
 * tested for null before it is used.
 */
#include "mailbox/body_blocks.h"
#include "mailbox/messages_collection.h"
#include "tests/support/temp_mailbox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Opens the mailbox and loads every line of every message, as a reader scrolling through it.
void openAndReadAll(const std::string& bytes, std::int32_t* count = nullptr) {
    TempMailbox file(bytes);
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    for (std::int32_t i = 0; i < messages.messageCount(); ++i) {
        MessageInfo& m = messages.messageAt(i);
        messages.loadHeaderLines(i);
        ASSERT_NE(m.loadedHeaderLines(), nullptr);
        // The count from the scan is an upper limit here: fewer header lines may be loaded than
        // were counted.
        EXPECT_LE(m.loadedHeaderLines()->size(), static_cast<std::size_t>(m.headerLineCount()));
        for (BodyBlocks::Block block : BodyBlocks(m.bodyLineCount())) {
            messages.loadBodyLines(i, block.first, block.last);
            ASSERT_NE(m.loadedBodyLines(), nullptr);
            ASSERT_GE(m.loadedBodyLines()->size(),
                      static_cast<std::size_t>(block.last - block.first + 1));
        }
    }
    // A failed ASSERT above returns before this point and leaves the caller's start value in
    // place. Callers therefore start from a value other than the one they expect, such as -1 where
    // 0 is right.
    if (count != nullptr) {
        *count = messages.messageCount();
    }
}

// A linear congruential generator modulo 2^64. The top byte is taken because the low bits of such
// a generator repeat after short periods. The same seed gives the same bytes, so a failure can be
// repeated.
std::string randomBytes(std::size_t size, std::uint64_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        c = static_cast<char>(seed >> 56);
    }
    return bytes;
}

TEST(RobustnessTest, RandomBytes) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        openAndReadAll(randomBytes(200000, seed));
    }
}

TEST(RobustnessTest, RandomBytesWithManyLineEndsAndLengths) {
    std::string bytes = randomBytes(100000, 9);
    // A line end at every 37th byte leaves at most 36 other bytes between two of them.
    for (std::size_t i = 0; i < bytes.size(); i += 37) {
        bytes[i] = '\n';
    }
    std::string mixed;
    for (int i = 0; i < 200; ++i) {
        // The stated lengths grow from 0 to 199 * 97 = 19,303 while each piece stays at 400 bytes,
        // so from i = 5 (485) on a length claims more than its own piece holds. The pieces use the
        // first 80,000 of the 100,000 bytes.
        mixed += "Content-Length: " + std::to_string(i * 97) + "\n" +
                 bytes.substr(static_cast<std::size_t>(i) * 400, 400) + "\n\n";
    }
    openAndReadAll(mixed);
}

TEST(RobustnessTest, NulBytesAreOrdinaryBodyBytes) {
    // The size has to be given, since a string built from the literal alone would end at the first
    // NUL. The nine bytes are a line of six, its line end, a line holding one NUL, and its line
    // end.
    std::string body("a\0b\0\0c\n\0\n", 9);
    std::int32_t count = 0;
    openAndReadAll("From: x\nContent-Length: 9\n\n" + body, &count);
    EXPECT_EQ(count, 1);

    TempMailbox file("From: x\nContent-Length: 9\n\n" + body);
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 2);
    EXPECT_EQ(messages.messageAt(0).bodyWidth(), 6);
    messages.loadBodyLines(0, 0, 1);
    EXPECT_EQ((*messages.messageAt(0).loadedBodyLines())[0].text, std::string("a\0b\0\0c", 6));
}

TEST(RobustnessTest, NulBytesInAHeaderEndTheTextThere) {
    // 32 counts the whole literal: 10 bytes for the From line with its NUL, 18 for the length
    // line, 1 for the empty line and 3 for the body.
    TempMailbox file(std::string("From: a\0b\nContent-Length: 2\n\nab\n", 32));
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(*messages.messageAt(0).from(), "a");
}

// Without a length line even 300,000 bytes make no message, while a length line that never ends
// makes one.
TEST(RobustnessTest, NoLineEndsAtAll) {
    std::int32_t count = -1;
    openAndReadAll(std::string(300000, 'x'), &count);
    EXPECT_EQ(count, 0);
    openAndReadAll("Content-Length: 5" + std::string(300000, ' '), &count);
    EXPECT_EQ(count, 1);
}

TEST(RobustnessTest, SingleLineOf100MiB) {
    const std::size_t size = 100u << 20;
    std::int32_t count = -1;
    openAndReadAll(std::string(size, 'z'), &count);
    EXPECT_EQ(count, 0);

    // After a length line the first piece is the body; the other pieces are one long header
    // without a length, dropped.
    TempMailbox file("From: x\nContent-Length: 5\n\n" + std::string(size, 'z'));
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 1);
    // The stated length is 5, yet the first piece is kept whole, so the width is that of a full
    // piece: 510.
    EXPECT_EQ(messages.messageAt(0).bodyWidth(), 510);
}

// The lengths of a and c are the two ends of the signed 64-bit range, and that of b lies far below
// it.
TEST(RobustnessTest, NegativeAndHugeLengths) {
    std::int32_t count = 0;
    openAndReadAll("From: a\nContent-Length: -9223372036854775808\n\nx\n"
                   "From: b\nContent-Length: -99999999999999999999999\n\ny\n"
                   "From: c\nContent-Length: 9223372036854775807\n\nz\nw\n",
                   &count);
    // a and b keep no body; their body lines are read as the next message's header.
    EXPECT_EQ(count, 3);
}

TEST(RobustnessTest, HugeLengthFollowedByHugeBody) {
    std::string body;
    for (int i = 0; i < 100000; ++i) {
        body += "l\n";
    }
    // This length is 2^64, one more than an unsigned 64-bit number holds. Arithmetic that wrapped
    // around would make it 0 and lose the body.
    TempMailbox file("From: x\nContent-Length: 18446744073709551616\n\n" + body);
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 100000);
    EXPECT_EQ(messages.messageAt(0).blockCount(), 2000u);
    messages.loadBodyLines(0, 99990, 99999);
    ASSERT_NE(messages.messageAt(0).loadedBodyLines(), nullptr);
    EXPECT_EQ(messages.messageAt(0).firstLoadedLine(), 99950);
    EXPECT_EQ(messages.messageAt(0).loadedBodyLines()->size(), 50u);
}

TEST(RobustnessTest, HundredThousandHeaderLines) {
    std::string header;
    for (int i = 0; i < 100000; ++i) {
        header += "X-Line-" + std::to_string(i) + ": value\n";
    }
    TempMailbox file(header + "Content-Length: 2\n\nab\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    // The 100,000 X-Line fields and the length line.
    EXPECT_EQ(messages.messageAt(0).headerLineCount(), 100001);
    messages.loadHeaderLines(0);
    ASSERT_NE(messages.messageAt(0).loadedHeaderLines(), nullptr);
    EXPECT_EQ(messages.messageAt(0).loadedHeaderLines()->size(), 100001u);
    EXPECT_EQ(messages.messageAt(0).loadedHeaderLines()->back(), "Content-Length: 2");
}

TEST(RobustnessTest, HundredThousandFoldedLinesStayWithinTheHeaderText) {
    std::string header = "Subject: start\n";
    for (int i = 0; i < 100000; ++i) {
        header += " more text of the subject\n";
    }
    TempMailbox file(header + "Content-Length: 2\n\nab\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    // Unfolded, each continuation adds its 25 characters to "Subject: start" (14) until the
    // header text holds 2,559: 101 whole ones and 20 characters of the next.
    std::string subject = "start";
    for (int i = 0; i < 101; ++i) {
        subject += " more text of the subject";
    }
    subject += " more text of the su";
    EXPECT_EQ(*messages.messageAt(0).subject(), subject);
    // The limit on the header text cuts only the text. Every line is still counted: the subject
    // line, 100,000 continuations and the length line.
    EXPECT_EQ(messages.messageAt(0).headerLineCount(), 100002);
}

TEST(RobustnessTest, LoadsWithOddRangesStayInBounds) {
    TempMailbox file("From: x\nContent-Length: 6\n\nab\ncd\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    // Ranges that are negative, reversed or past the body, then message indexes on either side of
    // the only valid one, 0. An end of 2147483647 is the largest 32-bit value, so adding 1 to it
    // would overflow.
    messages.loadBodyLines(0, -5, -1);
    messages.loadBodyLines(0, 1, 0);
    messages.loadBodyLines(0, 2147483600, 2147483647);
    messages.loadBodyLines(-1, 0, 1);
    messages.loadBodyLines(1, 0, 1);
    messages.loadHeaderLines(-1);
    messages.loadHeaderLines(1);
    // An ordinary load must still work after all the odd ones.
    messages.loadBodyLines(0, 0, 1);
    ASSERT_NE(messages.messageAt(0).loadedBodyLines(), nullptr);
    EXPECT_EQ((*messages.messageAt(0).loadedBodyLines())[1].text, "cd");
}

} // namespace
