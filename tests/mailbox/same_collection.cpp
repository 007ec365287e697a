/*
 * Compares two collections message by message through their accessors. ASSERT guards the message
 * and block counts, because the loops run to the expected counts and would otherwise index past
 * the actual ones; EXPECT covers the remaining fields, so that one run shows all that differ.
 */
#include "same_collection.h"

#include "mailbox/messages_collection.h"

#include <gtest/gtest.h>

void expectSameCollection(const TMessagesCollection& expected, const TMessagesCollection& actual) {
    ASSERT_EQ(actual.messageCount(), expected.messageCount());
    for (std::int32_t i = 0; i < expected.messageCount(); ++i) {
        SCOPED_TRACE(i);
        const MessageInfo& a = expected.messageAt(i);
        const MessageInfo& b = actual.messageAt(i);
        // Once the header offsets differ, the two collections are probably out of step and later
        // differences would only be noise, so the comparison stops here.
        ASSERT_EQ(b.headerOffset(), a.headerOffset());
        EXPECT_EQ(b.headerLineCount(), a.headerLineCount());
        EXPECT_EQ(b.bodyLineCount(), a.bodyLineCount());
        EXPECT_EQ(b.bodyWidth(), a.bodyWidth());
        ASSERT_EQ(b.blockCount(), a.blockCount());
        for (std::int32_t j = 0; j < a.blockCount(); ++j) {
            EXPECT_EQ(b.blockOffset(j), a.blockOffset(j));
        }
        for (std::size_t t = 0; t < headerTextCount; ++t) {
            const auto which = static_cast<HeaderText>(t);
            EXPECT_EQ(b.text(which), a.text(which));
            EXPECT_EQ(b.shownText(which), a.shownText(which));
            EXPECT_EQ(b.decoded(which), a.decoded(which));
        }
        EXPECT_TRUE(b.date() == a.date());
        EXPECT_EQ(b.urgent(), a.urgent());
        EXPECT_EQ(b.expired(), a.expired());
        EXPECT_EQ(b.mime(), a.mime());
        EXPECT_EQ(b.hasReplyToLine(), a.hasReplyToLine());
        EXPECT_EQ(b.hasSenderLine(), a.hasSenderLine());
    }
}
