/*
 * Checks that a message record keeps what it is given, and that the arena behind it hands out
 * sound storage. Tests fill a HeaderValues, optionally decode its words, and copy it into a
 * MessageInfo through a MessageArena; they then change or clear the source and read the record
 * back. Body block positions take the same path through setBody. The arena tests work on raw
 * blocks and check alignment, overlap and the step to a new chunk.
 */
#include "capital_words.h"
#include "mailbox/header_values.h"
#include "mailbox/message_arena.h"
#include "mailbox/message_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(MessageInfoTest, BlockPositionsAreCopiedAndReadBack) {
    struct Case {
        std::int64_t headerOffset;
        std::int32_t bodyLineCount;
        // The file position where each block of body lines begins. setBody receives no length, so
        // the list must hold as many entries as the line count calls for: one for each 50 lines
        // begun, and at least one. 50 lines give 1 entry, 51 give 2 and 120 give 3.
        std::vector<std::int64_t> positions;
    };
    // The LL matters: shifting a 32-bit int by 32 is undefined.
    const std::int64_t fourGiB = 1LL << 32;
    const Case cases[] = {
        {0, 0, {29}},                                     // no body line: one entry all the same
        {7, 50, {40}},                                    // one block
        {0, 120, {29, 129, 5000000000LL}},                // a block past 4 GiB of the start
        {5000000000LL, 51, {5000000029LL, 5000000129LL}}, // past 4 GiB of the file, near the start
        {fourGiB - 10, 1, {fourGiB + 10}},                // the message crosses 4 GiB
        {100, 1, {100 + fourGiB}},                        // the body begins 4 GiB after the header
        {0, 101, {10, 20, fourGiB - 1}},                  // the largest distance that fits 32 bits
    };
    for (const Case& c : cases) {
        // The last position differs in every case, so it names the failing one.
        SCOPED_TRACE(c.positions.back());
        // Declared before the record so that it is destroyed after it; the record may refer to
        // storage in the arena.
        MessageArena arena;
        MessageInfo m;
        m.setHeader(c.headerOffset, 3);
        std::vector<std::int64_t> positions = c.positions;
        m.setBody(c.bodyLineCount, 77, positions.data(), arena);
        positions.assign(positions.size(), -1); // a copy: the source may change afterwards
        EXPECT_EQ(m.headerOffset(), c.headerOffset);
        EXPECT_EQ(m.headerLineCount(), 3);
        EXPECT_EQ(m.bodyLineCount(), c.bodyLineCount);
        EXPECT_EQ(m.bodyWidth(), 77);
        ASSERT_EQ(m.blockCount(), static_cast<std::int32_t>(c.positions.size()));
        for (std::int32_t j = 0; j < m.blockCount(); ++j) {
            EXPECT_EQ(m.blockOffset(j), c.positions[static_cast<std::size_t>(j)]);
        }
    }
}

// A header field that is present but empty must read back as an empty text, not as an absent one.
TEST(MessageInfoTest, AbsentAndEmptyTextsStayApart) {
    HeaderValues values;
    values.setText(HeaderText::from, "");
    values.setText(HeaderText::subject, "Lunch");
    values.setText(HeaderText::sender, "ann@example.org");
    values.markExpired();
    MessageArena arena;
    MessageInfo m;
    m.setHeaderValues(values, arena);
    // Clearing and reusing the source shows that the record holds copies of the texts.
    values.clear();
    values.setText(HeaderText::subject, "changed");

    // Dereferencing an empty optional is undefined, so presence is asserted first.
    ASSERT_TRUE(m.sender().has_value());
    EXPECT_EQ(*m.sender(), "ann@example.org");
    ASSERT_TRUE(m.from().has_value());
    EXPECT_EQ(*m.from(), "");
    EXPECT_FALSE(m.replyTo().has_value());
    ASSERT_TRUE(m.subject().has_value());
    EXPECT_EQ(*m.subject(), "Lunch");
    EXPECT_FALSE(m.dateText().has_value());
    EXPECT_TRUE(m.expired());
    EXPECT_FALSE(m.urgent());
}

TEST(MessageInfoTest, EveryTextPresentAndLong) {
    HeaderValues values;
    // Indexed by the HeaderText values, so it needs headerTextCount entries. A long text and an
    // empty one stand among short ones, and each must come back with its own length.
    const std::string texts[] = {"s@x", std::string(2559, 'f'), "r@y", "", "Mon, 1 Jan 2001"};
    for (std::size_t i = 0; i < headerTextCount; ++i) {
        values.setText(static_cast<HeaderText>(i), texts[i]);
    }
    values.markUrgent();
    MessageArena arena;
    MessageInfo m;
    m.setHeaderValues(values, arena);
    for (std::size_t i = 0; i < headerTextCount; ++i) {
        ASSERT_TRUE(m.text(static_cast<HeaderText>(i)).has_value());
        EXPECT_EQ(*m.text(static_cast<HeaderText>(i)), texts[i]);
    }
    EXPECT_TRUE(m.urgent());
}

TEST(MessageInfoTest, DecodedValuesAreShownAndTheFileValuesKept) {
    // Every choice of the three decodable texts holding a word or not.
    for (int encoded = 0; encoded < 8; ++encoded) {
        SCOPED_TRACE(encoded);
        const bool sender = (encoded & 1) != 0;
        const bool from = (encoded & 2) != 0;
        const bool subject = (encoded & 4) != 0;
        HeaderValues values;
        values.setText(HeaderText::sender, sender ? "=?s?=@x.org" : "s@x.org");
        values.setText(HeaderText::from, from ? "=?ann?= <a@x.org>" : "Ann <a@x.org>");
        values.setText(HeaderText::subject, subject ? "=?hi?= there" : "hi there");
        // Only From, Subject and Sender are decoded.
        values.setText(HeaderText::replyTo, "=?r?=@y.org");
        values.setText(HeaderText::dateText, "Mon, =?d?=");
        // Has to run before setHeaderValues, which takes both the file's text and the decoded one
        // from values. The test decoder turns the word inside =? and ?= into capitals, so a
        // decoded text is easy to tell from its source.
        values.decodeWords(&capitalWords);
        MessageArena arena;
        MessageInfo m;
        m.setHeaderValues(values, arena);
        values.clear();

        EXPECT_EQ(m.decoded(HeaderText::sender), sender);
        EXPECT_EQ(m.decoded(HeaderText::from), from);
        EXPECT_EQ(m.decoded(HeaderText::subject), subject);
        EXPECT_FALSE(m.decoded(HeaderText::replyTo));
        EXPECT_FALSE(m.decoded(HeaderText::dateText));
        // Comparing an optional with a text is false when the optional is empty, so no separate
        // check for presence is needed.
        EXPECT_EQ(m.shownSender(), sender ? "S@x.org" : "s@x.org");
        EXPECT_EQ(m.shownFrom(), from ? "ANN <a@x.org>" : "Ann <a@x.org>");
        EXPECT_EQ(m.shownSubject(), subject ? "HI there" : "hi there");
        EXPECT_EQ(m.shownText(HeaderText::replyTo), "=?r?=@y.org");
        EXPECT_EQ(m.sender(), sender ? "=?s?=@x.org" : "s@x.org");
        EXPECT_EQ(m.from(), from ? "=?ann?= <a@x.org>" : "Ann <a@x.org>");
        EXPECT_EQ(m.subject(), subject ? "=?hi?= there" : "hi there");
        EXPECT_EQ(m.replyTo(), "=?r?=@y.org");
        EXPECT_EQ(m.dateText(), "Mon, =?d?=");
    }
}

TEST(MessageInfoTest, AValueWithoutAWordTheDecoderTakesStaysAsItIs) {
    HeaderValues values;
    // This decoder leaves the word "keep" alone, and the from text below opens a word but never
    // closes it. Neither counts as decoded, so the shown text is the file's text.
    values.setText(HeaderText::subject, "=?keep?= as it is");
    values.setText(HeaderText::from, "a =? b");
    values.decodeWords(&capitalWords);
    EXPECT_FALSE(values.decoded(HeaderText::subject));
    EXPECT_FALSE(values.decoded(HeaderText::from));
    MessageArena arena;
    MessageInfo m;
    m.setHeaderValues(values, arena);
    EXPECT_FALSE(m.decoded(HeaderText::subject));
    EXPECT_EQ(m.shownSubject(), "=?keep?= as it is");
    EXPECT_EQ(m.subject(), "=?keep?= as it is");
    // An absent value stays absent; no decoder decodes nothing.
    EXPECT_FALSE(m.shownSender().has_value());
    HeaderValues plain;
    plain.setText(HeaderText::subject, "=?x?=");
    plain.decodeWords(nullptr);
    EXPECT_FALSE(plain.decoded(HeaderText::subject));
}

TEST(MessageInfoTest, LongDecodedAndFileValuesKeepTheirLengths) {
    HeaderValues values;
    // 2,004 bytes in the file and 2,000 when decoded. The subject adds 555 plain bytes, which
    // makes 2,559 and 2,555, so a record that kept one length for both forms would fail.
    const std::string word = "=?" + std::string(2000, 'w') + "?=";
    values.setText(HeaderText::sender, "x@y");
    values.setText(HeaderText::from, word);
    values.setText(HeaderText::subject, word + std::string(555, 's'));
    values.decodeWords(&capitalWords);
    MessageArena arena;
    MessageInfo m;
    m.setHeaderValues(values, arena);
    EXPECT_EQ(m.shownFrom(), std::string(2000, 'W'));
    EXPECT_EQ(m.shownSubject(), std::string(2000, 'W') + std::string(555, 's'));
    EXPECT_EQ(m.from(), word);
    EXPECT_EQ(m.subject(), word + std::string(555, 's'));
    EXPECT_EQ(m.sender(), "x@y");
}

TEST(MessageArenaTest, BlocksAreAlignedAndStayWhereTheyAre) {
    MessageArena arena;
    std::vector<char*> blocks;
    // Sizes run from 1 to 97 and start again, so the blocks end at odd addresses and the 8-byte
    // alignment of every second one has to be made by padding.
    auto sizeOf = [](int i) { return static_cast<std::size_t>(i % 97) + 1; };
    for (int i = 0; i < 3000; ++i) {
        char* block = arena.allocate(sizeOf(i), i % 2 == 0 ? 8 : 1);
        if (i % 2 == 0) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
        }
        // Fills the block with the low byte of i. Neighbouring blocks get different values, so a
        // write into the next block shows up in the check below.
        std::memset(block, i, sizeOf(i));
        blocks.push_back(block);
    }
    char* large = arena.allocate(1 << 20);
    // Touches the last byte to show that the whole block can be used.
    large[(1 << 20) - 1] = 'z';
    EXPECT_GE(arena.bytesHeld(), std::size_t{1} << 20);
    // No two blocks overlap: each still holds its own bytes.
    for (int i = 0; i < 3000; ++i) {
        // Runs after all the allocations, so it also shows that later chunks leave the earlier
        // blocks in place.
        for (std::size_t k = 0; k < sizeOf(i); ++k) {
            ASSERT_EQ(blocks[static_cast<std::size_t>(i)][k], static_cast<char>(i));
        }
    }
    EXPECT_EQ(large[(1 << 20) - 1], 'z');
}

TEST(MessageArenaTest, ABlockWhosePaddingDoesNotFitGoesIntoANewChunk) {
    MessageArena arena;
    // The first chunk holds 4,096 bytes and begins aligned for every type: 4,092 leave 4 at
    // an address that is a multiple of 4 but not of 8.
    char* first = arena.allocate(4092);
    const std::size_t held = arena.bytesHeld();
    ASSERT_EQ(held, 4096u);
    // 4 bytes aligned to 4 fit exactly.
    char* fits = arena.allocate(4, 4);
    EXPECT_EQ(fits, first + 4092);
    EXPECT_EQ(arena.bytesHeld(), held);

    MessageArena other;
    char* start = other.allocate(4092);
    // 4 bytes would fit, but aligned to 8 they need 4 more for the padding.
    char* padded = other.allocate(4, 8);
    // held comes from the first arena, but this one also held 4,096 bytes after the same first
    // request.
    EXPECT_GT(other.bytesHeld(), held);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(padded) % 8, 0u);
    // The block must lie wholly outside the first chunk, on either side of it, as the new chunk
    // may have any address.
    EXPECT_TRUE(padded < start || padded >= start + 4096);
    std::memset(padded, 'p', 4);
}

} // namespace
