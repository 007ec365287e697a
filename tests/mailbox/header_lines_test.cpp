/*
 * Checks the store for a message's header lines, which packs them into one text with a position
 * for each, and its limit for one load. The limit is reached once directly and once through a
 * message collection, where it costs the large message its header lines and leaves the other one
 * loadable.
 */
#include "mailbox/header_lines.h"
#include "mailbox/messages_collection.h"
#include "tests/support/temp_mailbox.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

TEST(HeaderLinesTest, LinesAreKeptInOneTextAndReadBackInOrder) {
    HeaderLines lines;
    EXPECT_TRUE(lines.empty());
    for (const char* line : {"From: a", "", " folded", "Content-Length: 2"}) {
        lines.append(line);
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "From: a");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], " folded");
    EXPECT_EQ(lines.back(), "Content-Length: 2");
    std::vector<std::string> all(lines.begin(), lines.end());
    EXPECT_EQ(all, (std::vector<std::string>{"From: a", "", " folded", "Content-Length: 2"}));
}

TEST(HeaderLinesTest, OneLoadKeepsAtMost64MiBOfTextAndPositions) {
    // Each line of 508 characters takes 512 bytes with its position: 131,072 lines fill the
    // limit exactly, and the next line does not fit.
    ASSERT_EQ(HeaderLines::byteLimit, 64u << 20);
    const std::string line(508, 'h');
    HeaderLines lines;
    for (int i = 0; i < 131072; ++i) {
        lines.append(line);
    }
    EXPECT_THROW(lines.append(line), std::bad_alloc);
    // Even an empty line needs 4 bytes for its position, and a refused line leaves the kept ones
    // as they were.
    EXPECT_THROW(lines.append(""), std::bad_alloc);
    ASSERT_EQ(lines.size(), 131072u);
    EXPECT_EQ(lines.back(), line);
}

TEST(HeaderLinesTest, HeaderOverTheLimitLoadsAsOutOfMemoryAndTheNextMessageStillLoads) {
    // 140,000 header lines of 500 characters: about 70 MB, more than one load may keep.
    std::string text;
    // 7 characters and 493 more make 500; with 4 bytes for each position, 140,000 lines need
    // 70,560,000 bytes, over the limit of 67,108,864.
    const std::string pad = "X-Pad: " + std::string(493, 'p');
    text.reserve(140000 * 501 + 200);
    for (int i = 0; i < 140000; ++i) {
        text += pad;
        text += '\n';
    }
    text += "From: big\nContent-Length: 2\n\nab\nFrom: small\nContent-Length: 2\n\ncd\n";
    TempMailbox file(text);
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 2);
    // The collection has an order of its own, so the large message is found by its From value.
    std::int32_t big = *messages.messageAt(0).from() == "big" ? 0 : 1;
    // The two further lines are From: and Content-Length:.
    EXPECT_EQ(messages.messageAt(big).headerLineCount(), 140002);
    messages.loadHeaderLines(big);
    EXPECT_EQ(messages.messageAt(big).loadedHeaderLines(), nullptr);
    messages.loadHeaderLines(1 - big);
    ASSERT_NE(messages.messageAt(1 - big).loadedHeaderLines(), nullptr);
    EXPECT_EQ((*messages.messageAt(1 - big).loadedHeaderLines())[0], "From: small");
}

} // namespace
