/*
 * Checks the arithmetic of a scroll bar without drawing one: keeping a value in range, turning it
 * into a thumb cell and back, and finding what a click hits. The ranges are built by rangeOf,
 * which calls set first because the other methods work from what it stores. Positions count cells
 * from the start of the bar, and the length passed along includes both arrows.
 */
#include "tv/scroll_range.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TScrollRange rangeOf(int value, int min, int max, int page = 1, int arrow = 1) {
    TScrollRange r;
    r.set(value, min, max, page, arrow);
    return r;
}

TEST(ScrollRangeTest, SetHoldsTheValueInsideTheRange) {
    EXPECT_EQ(rangeOf(5, 0, 10).value, 5);
    EXPECT_EQ(rangeOf(20, 0, 10).value, 10);
    EXPECT_EQ(rangeOf(-3, 0, 10).value, 0);
    // The minimum wins over a smaller maximum: with 10 and 4 the maximum is raised to 10, the one
    // value left.
    const TScrollRange inverted = rangeOf(5, 10, 4);
    EXPECT_EQ(inverted.maxValue, 10);
    EXPECT_EQ(inverted.value, 10);
}

TEST(ScrollRangeTest, SetTellsWhetherTheValueChanged) {
    TScrollRange r = rangeOf(3, 0, 10);
    // The result speaks of the value alone: the new maximum and page step are stored although set
    // returns false.
    EXPECT_FALSE(r.set(3, 0, 20, 5, 1));
    EXPECT_EQ(r.maxValue, 20);
    EXPECT_EQ(r.pageStep, 5);
    EXPECT_TRUE(r.set(3, 0, 2, 5, 1));
    EXPECT_EQ(r.value, 2);
}

TEST(ScrollRangeTest, ThumbSitsInProportionOnTheTrack) {
    // A bar of 12 cells: arrows at 0 and 11, the thumb on cells 1 to 10.
    EXPECT_EQ(rangeOf(0, 0, 9).thumbPosition(12), 1);
    EXPECT_EQ(rangeOf(9, 0, 9).thumbPosition(12), 10);
    EXPECT_EQ(rangeOf(4, 0, 9).thumbPosition(12), 5);
    EXPECT_EQ(rangeOf(5, 0, 9).thumbPosition(12), 6);
    // Halves round up: 50 of 100 lies 4.5 steps along the 9 between cells 1 and 10, which gives 5
    // and so cell 6.
    EXPECT_EQ(rangeOf(50, 0, 100).thumbPosition(12), 6);
    EXPECT_EQ(rangeOf(100, 0, 100).thumbPosition(12), 10);
    EXPECT_EQ(rangeOf(15, 10, 20).thumbPosition(12), 6);
}

TEST(ScrollRangeTest, NoThumbOnAnEmptyRangeOrWithoutTrack) {
    EXPECT_EQ(rangeOf(0, 0, 0).thumbPosition(12), -1);
    EXPECT_EQ(rangeOf(3, 0, 9).thumbPosition(2), -1);
    EXPECT_EQ(rangeOf(5, 0, 10).thumbPosition(3), 1);
}

TEST(ScrollRangeTest, HugeRangesDoNotOverflow) {
    EXPECT_EQ(rangeOf(INT_MAX, 0, INT_MAX).thumbPosition(12), 10);
    EXPECT_EQ(rangeOf(0, INT_MIN, INT_MAX).thumbPosition(12), 6); // half of 9 cells rounds up
    EXPECT_EQ(rangeOf(0, 0, INT_MAX).valueAtPosition(10, 12), INT_MAX);
}

TEST(ScrollRangeTest, PositionGivesTheValueThatPutsTheThumbThere) {
    const TScrollRange r = rangeOf(0, 0, 9);
    EXPECT_EQ(r.valueAtPosition(1, 12), 0);
    EXPECT_EQ(r.valueAtPosition(10, 12), 9);
    EXPECT_EQ(r.valueAtPosition(5, 12), 4);
    EXPECT_EQ(r.valueAtPosition(0, 12), 0);
    EXPECT_EQ(r.valueAtPosition(11, 12), 9);
    // Cell 6 is 5 of 9 steps along: 5 * 100 / 9 = 55.6 rounds to 56, which maps back to cell 6.
    EXPECT_EQ(rangeOf(0, 0, 100).valueAtPosition(6, 12), 56);
    EXPECT_EQ(rangeOf(0, 0, 0).valueAtPosition(6, 12), 0);
}

TEST(ScrollRangeTest, ClicksHitArrowsPagesAndThumb) {
    const TScrollRange r = rangeOf(4, 0, 9); // thumb on cell 5
    EXPECT_EQ(r.partAt(0, 12), TScrollPart::arrowBack);
    EXPECT_EQ(r.partAt(11, 12), TScrollPart::arrowForward);
    EXPECT_EQ(r.partAt(1, 12), TScrollPart::pageBack);
    EXPECT_EQ(r.partAt(4, 12), TScrollPart::pageBack);
    EXPECT_EQ(r.partAt(5, 12), TScrollPart::thumb);
    EXPECT_EQ(r.partAt(6, 12), TScrollPart::pageForward);
    EXPECT_EQ(r.partAt(10, 12), TScrollPart::pageForward);
}

TEST(ScrollRangeTest, StepsFollowThePartHit) {
    const TScrollRange r = rangeOf(4, 0, 90, 7, 2);
    EXPECT_EQ(r.stepFor(TScrollPart::arrowBack), -2);
    EXPECT_EQ(r.stepFor(TScrollPart::arrowForward), 2);
    EXPECT_EQ(r.stepFor(TScrollPart::pageBack), -7);
    EXPECT_EQ(r.stepFor(TScrollPart::pageForward), 7);
    EXPECT_EQ(r.stepFor(TScrollPart::thumb), 0);
    // stepFor ignores the ends of the range, so the sum has to be clamped: 4 - 7 = -3 becomes 0.
    EXPECT_EQ(r.clamped(4 - 7), 0);
    EXPECT_EQ(r.clamped(88 + 7), 90);
}

} // namespace
