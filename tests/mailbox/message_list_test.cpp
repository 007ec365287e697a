#include "mailbox/header_values.h"
#include "mailbox/message_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(MessageListTest, RecordsStayWhereTheyAreWhileTheListGrows) {
    MessageList messages;
    std::vector<const MessageInfo*> places;
    const std::int32_t count = 20 * static_cast<std::int32_t>(MessageList::chunkSize) + 7;
    for (std::int32_t i = 0; i < count; ++i) {
        MessageInfo m;
        m.setHeader(i * 10, i % 5);
        messages.append(std::move(m));
        places.push_back(&messages.inFileOrder(static_cast<std::uint32_t>(i)));
    }
    ASSERT_EQ(messages.size(), count);
    for (std::int32_t i = 0; i < count; ++i) {
        const MessageInfo& m = messages.at(i);
        ASSERT_EQ(&m, places[static_cast<std::size_t>(i)]) << "at " << i;
        ASSERT_EQ(m.headerOffset(), i * 10) << "at " << i;
        ASSERT_EQ(m.headerLineCount(), i % 5) << "at " << i;
    }
    // A list of less than 8 MiB of records takes its chunks one at a time.
    EXPECT_EQ(messages.recordBytes(), 21 * MessageList::chunkSize * sizeof(MessageInfo));
}

TEST(MessageListTest, LargeListsKeepTheirRecordsAndTextsOutsideTheHeap) {
    MessageList small;
    for (int i = 0; i < 100; ++i) {
        MessageInfo m;
        HeaderValues values;
        values.setText(HeaderText::subject, "a subject of some length for the arena");
        m.setHeaderValues(values, small.arena());
        small.append(std::move(m));
    }
    EXPECT_EQ(small.mappedBytes(), 0u);
#ifdef __linux__
    MessageList large;
    HeaderValues values;
    values.setText(HeaderText::from, std::string(60, 'f'));
    const std::int32_t count = 150000;
    for (std::int32_t i = 0; i < count; ++i) {
        MessageInfo m;
        m.setHeader(i, 1);
        m.setHeaderValues(values, large.arena());
        large.append(std::move(m));
    }
    // 150,000 records fill 9.2 MiB of chunks, their texts 8.6 MiB of arena: each is past the
    // 8 MiB from which its storage comes in huge pages.
    EXPECT_GE(large.mappedBytes(), 2 * HugePageBlock::hugePageSize);
    EXPECT_LT(large.mappedBytes(), 4 * HugePageBlock::hugePageSize);
    // The chunks that the records fill, and the rest of the last huge page's.
    EXPECT_EQ(large.recordBytes(), 40 * MessageList::chunkSize * sizeof(MessageInfo));
    for (std::int32_t i : {0, 131071, 131072, count - 1}) {
        ASSERT_EQ(large.at(i).headerOffset(), i);
        ASSERT_EQ(large.at(i).from()->size(), 60u);
    }
#endif
}

} // namespace
