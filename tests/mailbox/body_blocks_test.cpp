/*
 * Checks how BodyBlocks splits a body's line count into blocks of fifty, with zero-based first and
 * last lines that are both inclusive. One test collects the blocks of small bodies through
 * blocksOf; the other walks counts near the 32-bit limit without storing them.
 */
#include "mailbox/body_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

std::vector<BodyBlocks::Block> blocksOf(std::int32_t bodyLineCount) {
    std::vector<BodyBlocks::Block> blocks;
    for (BodyBlocks::Block block : BodyBlocks(bodyLineCount)) {
        blocks.push_back(block);
    }
    return blocks;
}

TEST(BodyBlocksTest, BlocksOfFiftyLinesEndAtTheLastLine) {
    EXPECT_TRUE(blocksOf(0).empty());
    EXPECT_TRUE(blocksOf(-3).empty());
    struct Case {
        std::int32_t lines;
        std::size_t blocks;
        std::int32_t lastFirst;
        std::int32_t lastLast;
    };
    for (Case c : {Case{1, 1, 0, 0}, Case{49, 1, 0, 48}, Case{50, 1, 0, 49}, Case{51, 2, 50, 50},
                   Case{120, 3, 100, 119}, Case{150, 3, 100, 149}}) {
        SCOPED_TRACE(c.lines);
        std::vector<BodyBlocks::Block> blocks = blocksOf(c.lines);
        ASSERT_EQ(blocks.size(), c.blocks);
        // Every block but the last is full; the last is compared with the case's own numbers.
        for (std::size_t j = 0; j + 1 < blocks.size(); ++j) {
            EXPECT_EQ(blocks[j].first, static_cast<std::int32_t>(50 * j));
            EXPECT_EQ(blocks[j].last, static_cast<std::int32_t>(50 * j + 49));
        }
        EXPECT_EQ(blocks.back().first, c.lastFirst);
        EXPECT_EQ(blocks.back().last, c.lastLast);
    }
}

TEST(BodyBlocksTest, LoopEndsAtTheLargestLineCount) {
    // first + 49 and first += 50 in 32 bits would overflow here and never end.
    for (std::int32_t lines :
         {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max() - 1,
          std::numeric_limits<std::int32_t>::max() - 46}) {
        SCOPED_TRACE(lines);
        std::int64_t count = 0;
        BodyBlocks::Block last{-1, -1};
        for (BodyBlocks::Block block : BodyBlocks(lines)) {
            ASSERT_LE(block.first, block.last);
            last = block;
            ++count;
        }
        // Rounded up in 64 bits, since adding 49 to the largest count would overflow 32.
        EXPECT_EQ(count, (static_cast<std::int64_t>(lines) + 49) / 50);
        // 50 * 42949672, the start of the last block for all three counts; the smallest,
        // 2147483601, leaves just one line in it.
        EXPECT_EQ(last.first, 2147483600);
        EXPECT_EQ(last.last, lines - 1);
    }
}

} // namespace
