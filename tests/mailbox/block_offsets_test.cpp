/*
 * Checks that BlockOffsets starts empty, keeps its own copy of the positions it is given, and
 * drops the old ones on a second assign.
 */
#include "mailbox/block_offsets.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(BlockOffsetsTest, NewOneIsEmpty) {
    BlockOffsets offsets;
    EXPECT_TRUE(offsets.empty());
    EXPECT_EQ(offsets.size(), 0u);
}

TEST(BlockOffsetsTest, AssignCopiesAndReplaces) {
    // The last value does not fit in 32 bits, so a narrowed offset would show.
    std::int64_t positions[] = {29, 129, 5000000000LL};
    BlockOffsets offsets;
    offsets.assign(positions, 3);
    positions[0] = -1; // a copy: the source may change afterwards
    ASSERT_EQ(offsets.size(), 3u);
    EXPECT_FALSE(offsets.empty());
    EXPECT_EQ(offsets[0], 29);
    EXPECT_EQ(offsets[1], 129);
    EXPECT_EQ(offsets[2], 5000000000LL);
    EXPECT_EQ(offsets.data()[1], 129);

    std::int64_t one[] = {7};
    // Assigning fewer positions must shrink the size too.
    offsets.assign(one, 1);
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_EQ(offsets[0], 7);
}

} // namespace
