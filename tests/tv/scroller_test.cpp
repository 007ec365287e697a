/*
 * Checks that a scroller and its two scroll bars stay in step. setLimit gives the bars their
 * ranges, and keys, the wheel or scrollTo then change the bar values, from which the scroller
 * takes delta, its offset into the content. The fixture's view is 10 by 5 cells, so the expected
 * numbers follow from that size and the limit.
 */
#include "tv/scroller.h"

#include "control_harness.h"
#include "tv/keys.h"
#include "tv/scroll_bar.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CountingScroller : public TScroller {
public:
    using TScroller::TScroller;
    // Counts the call and still draws through the base class, so the view behaves as usual.
    void draw() override {
        ++draws;
        TScroller::draw();
    }
    int draws = 0;
};

class ScrollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bars have to exist before the scroller, whose constructor takes pointers to them.
        h = root.insert(std::make_unique<TScrollBar>(TRect(0, 5, 10, 6)));
        v = root.insert(std::make_unique<TScrollBar>(TRect(10, 0, 11, 5)));
        // Post-processing lets the bars act on keys although the scroller, not a bar, is the
        // selected view.
        h->options |= ofPostProcess;
        v->options |= ofPostProcess;
        scroller = root.insert(std::make_unique<CountingScroller>(TRect(0, 0, 10, 5), h, v));
        scroller->draws = 0;
    }

    ScriptedRoot root;
    TScrollBar* h = nullptr;
    TScrollBar* v = nullptr;
    CountingScroller* scroller = nullptr;
};

TEST_F(ScrollerTest, TheLimitGivesTheBarsTheirRangeAndPage) {
    scroller->setLimit(30, 20);
    EXPECT_EQ(scroller->limit, (TPoint{30, 20}));
    EXPECT_EQ(h->minVal, 0);
    // The largest offset is the limit less the view size, 30 - 10 = 20, and a page is one cell
    // less than the view, so one column stays in sight.
    EXPECT_EQ(h->maxVal, 20);
    EXPECT_EQ(h->pgStep, 9);
    EXPECT_EQ(v->maxVal, 15);
    EXPECT_EQ(v->pgStep, 4);
}

TEST_F(ScrollerTest, ScrollToMovesDeltaAndDrawsOnce) {
    scroller->setLimit(30, 20);
    // Starts the count afresh so that drawing done by setLimit does not matter. The move changes
    // both bars, yet may draw only once.
    scroller->draws = 0;
    scroller->scrollTo(3, 7);
    EXPECT_EQ(scroller->delta, (TPoint{3, 7}));
    EXPECT_EQ(scroller->draws, 1);
}

TEST_F(ScrollerTest, ScrollToStaysInsideTheLimit) {
    scroller->setLimit(30, 20);
    scroller->scrollTo(100, -4);
    EXPECT_EQ(scroller->delta, (TPoint{20, 0}));
}

TEST_F(ScrollerTest, AnAreaSmallerThanTheViewDoesNotMove) {
    scroller->setLimit(5, 3);
    // 3 - 5 would be negative; the maximum stops at 0, so no key can move the view.
    EXPECT_EQ(v->maxVal, 0);
    EXPECT_EQ(h->maxVal, 0);
    scroller->scrollTo(2, 2);
    EXPECT_EQ(scroller->delta, (TPoint{0, 0}));
    root.pressKey(kbDown);
    root.pressKey(kbPgDn);
    root.pressKey(kbRight);
    root.pressKey(kbEnd);
    EXPECT_EQ(scroller->delta, (TPoint{0, 0}));
}

TEST_F(ScrollerTest, AnEmptyAreaDoesNotMoveEither) {
    scroller->setLimit(0, 0);
    root.pressKey(kbCtrlPgDn);
    EXPECT_EQ(scroller->delta, (TPoint{0, 0}));
}

TEST_F(ScrollerTest, KeysOnTheBarsScrollTheView) {
    scroller->setLimit(30, 20);
    scroller->draws = 0;
    root.pressKey(kbDown);
    EXPECT_EQ(scroller->delta, (TPoint{0, 1}));
    EXPECT_EQ(scroller->draws, 1);
    root.pressKey(kbPgDn);
    EXPECT_EQ(scroller->delta, (TPoint{0, 5}));
    root.pressKey(kbCtrlPgDn);
    EXPECT_EQ(scroller->delta, (TPoint{0, 15}));
    root.pressKey(kbEnd);
    EXPECT_EQ(scroller->delta, (TPoint{20, 15}));
    // One page back from column 20 is 20 - 9 = 11.
    root.pressKey(kbCtrlLeft);
    EXPECT_EQ(scroller->delta, (TPoint{11, 15}));
}

TEST_F(ScrollerTest, ASmallerLimitPullsDeltaBack) {
    scroller->setLimit(30, 20);
    scroller->scrollTo(20, 15);
    scroller->setLimit(12, 8);
    // The new maxima are 12 - 10 = 2 and 8 - 5 = 3, and the old offset of 20, 15 is cut to them.
    EXPECT_EQ(scroller->delta, (TPoint{2, 3}));
}

TEST_F(ScrollerTest, SettingTheSameLimitAgainKeepsThePosition) {
    scroller->setLimit(30, 20);
    scroller->scrollTo(4, 6);
    scroller->setLimit(scroller->limit.x, scroller->limit.y);
    EXPECT_EQ(scroller->delta, (TPoint{4, 6}));
}

TEST_F(ScrollerTest, TheWheelTurnsTheVerticalBar) {
    scroller->setLimit(30, 20);
    // The pointer is over the content, not over the bar in column 10; one turn still moves the bar
    // by 3 lines.
    TEvent wheel = ScriptedRoot::mouseEvent(evMouseWheel, {3, 3});
    wheel.mouse.wheel = mwDown;
    root.deliver(wheel);
    EXPECT_EQ(scroller->delta, (TPoint{0, 3}));
}

TEST_F(ScrollerTest, TheBarsShowOnlyWhileTheScrollerIsSelectedAndActive) {
    // The bars can only be seen to disappear if both states hold at the start.
    ASSERT_TRUE(scroller->getState(sfSelected | sfActive));
    EXPECT_TRUE(h->getState(sfVisible));
    EXPECT_TRUE(v->getState(sfVisible));
    scroller->setState(sfActive, false);
    EXPECT_FALSE(h->getState(sfVisible));
    EXPECT_FALSE(v->getState(sfVisible));
    scroller->setState(sfActive, true);
    EXPECT_TRUE(v->getState(sfVisible));
    scroller->setState(sfSelected, false);
    EXPECT_FALSE(v->getState(sfVisible));
}

TEST_F(ScrollerTest, ResizingKeepsTheBarsInStepWithTheLimit) {
    scroller->setLimit(30, 20);
    TRect bigger(0, 0, 20, 10);
    scroller->changeBounds(bigger);
    EXPECT_EQ(h->maxVal, 10);
    EXPECT_EQ(v->maxVal, 10);
    EXPECT_EQ(v->pgStep, 9);
}

TEST_F(ScrollerTest, TheCursorMovesWithTheContent) {
    scroller->setLimit(30, 20);
    scroller->setCursor(4, 4);
    scroller->scrollTo(1, 2);
    // The cursor keeps its place in the content, so it moves against the scroll: 4 - 1 = 3 and 4 -
    // 2 = 2.
    EXPECT_EQ(scroller->cursor, (TPoint{3, 2}));
}

} // namespace
