/*
 * Drives scroll bars inside a scripted root view and checks what they draw, the value they hold
 * and the broadcasts they send. Mouse tests first queue follow-up events in the root's script and
 * then press the button, because the bar takes those events while it is still handling the press.
 * A recorder view in the same root logs the broadcasts, so tests can check their order as well as
 * their number. Key tests reuse the same fixture with a table of cases, and the last test places
 * bars on a window frame.
 */
#include "tv/scroll_bar.h"

#include "control_harness.h"
#include "tv/keys.h"
#include "tv/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Both bars are twelve cells long: arrows on cells 0 and 11, track on cells 1 to 10. With the
// range 0 to 9, value v puts the thumb on cell v + 1, which the expected numbers below rely on.
class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = root.insert(std::make_unique<BroadcastRecorder>());
        vertical = root.insert(std::make_unique<TScrollBar>(TRect(10, 0, 11, 12)));
        horizontal = root.insert(std::make_unique<TScrollBar>(TRect(20, 20, 32, 21)));
        vertical->setParams(0, 0, 9, 3, 1);
        horizontal->setParams(0, 0, 9, 3, 1);
        // Dropping anything recorded during set-up lets each test count broadcasts from zero.
        recorder->seen.clear();
    }
    // The bar's own cell n, in screen terms.
    TPoint onVertical(int n) const { return {10, n}; }
    // The horizontal bar starts at column 20, so its cell number needs an offset; the vertical one
    // starts at row 0 and needs none.
    TPoint onHorizontal(int n) const { return {20 + n, 20}; }

    // The root takes ownership of the inserted views; the pointers below are borrowed and valid
    // only while it lives.
    ScriptedRoot root;
    BroadcastRecorder* recorder = nullptr;
    TScrollBar* vertical = nullptr;
    TScrollBar* horizontal = nullptr;
};

TEST_F(ScrollBarTest, AOneColumnBarIsVertical) {
    EXPECT_TRUE(vertical->isVertical());
    EXPECT_FALSE(horizontal->isVertical());
}

TEST_F(ScrollBarTest, DrawsArrowsTrackAndThumbInProportion) {
    vertical->setValue(4);
    EXPECT_EQ(columnOf(*vertical, 0), "\x1E\xB1\xB1\xB1\xB1\xFE\xB1\xB1\xB1\xB1\xB1\x1F");
    // Colours 1 track, 2 arrows, 3 thumb: window entries 4, 5, 5.
    EXPECT_EQ(vertical->cellAt(0, 0)->attr, 0x05);
    EXPECT_EQ(vertical->cellAt(0, 1)->attr, 0x04);
    EXPECT_EQ(vertical->cellAt(0, 5)->attr, 0x05);
    horizontal->setValue(9);
    EXPECT_EQ(rowOf(*horizontal, 0), "\x11\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xFE\x10");
}

// With minimum equal to maximum there is no position to show, so the track changes its fill
// character and the thumb is left out.
TEST_F(ScrollBarTest, AnEmptyRangeShowsAFullTrackWithoutThumb) {
    horizontal->setParams(0, 0, 0, 1, 1);
    EXPECT_EQ(rowOf(*horizontal, 0), "\x11\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\xB2\x10");
}

// A separate root, 700 rows high, holds the whole bar. Its track is cells 1 to 698, so the maximum
// value belongs on cell 698.
TEST(TallScrollBarTest, ABarTallerThanADrawBufferIsDrawnToItsLastCell) {
    ScriptedRoot root(TRect(0, 0, 2, 700));
    auto* bar = root.insert(std::make_unique<TScrollBar>(TRect(0, 0, 1, 700)));
    bar->setParams(9, 0, 9, 3, 1);
    // Value at the maximum: the thumb sits just above the down arrow, the track fills the rest.
    EXPECT_EQ(bar->cellAt(0, 699)->ch, U'▼');
    EXPECT_EQ(bar->cellAt(0, 698)->ch, U'■');
    EXPECT_EQ(bar->cellAt(0, 600)->ch, U'▒');
    EXPECT_EQ(bar->cellAt(0, 0)->ch, U'▲');
}

TEST_F(ScrollBarTest, AChangedValueIsBroadcastOnce) {
    vertical->setValue(5);
    ASSERT_EQ(recorder->seen.size(), 1u);
    EXPECT_EQ(recorder->seen[0].command, cmScrollBarChanged);
    EXPECT_EQ(recorder->seen[0].infoPtr, vertical);
    vertical->setValue(5);
    // Widening the range while the value stays 5 is not a change of value, so nothing is sent.
    vertical->setParams(5, 0, 20, 3, 1);
    EXPECT_EQ(recorder->seen.size(), 1u);
    // The new maximum of 2 pulls the value down from 5, and this forced change is broadcast like
    // any other.
    vertical->setRange(0, 2);
    EXPECT_EQ(vertical->value, 2);
    EXPECT_EQ(recorder->count(cmScrollBarChanged), 2);
}

TEST_F(ScrollBarTest, AClickOnAnArrowStepsOnceAfterTellingTheClick) {
    root.click(onVertical(11));
    EXPECT_EQ(vertical->value, 1);
    ASSERT_EQ(recorder->seen.size(), 2u);
    EXPECT_EQ(recorder->seen[0].command, cmScrollBarClicked);
    EXPECT_EQ(recorder->seen[1].command, cmScrollBarChanged);
    root.click(onVertical(0));
    EXPECT_EQ(vertical->value, 0);
    // At the minimum a further step up is clamped rather than going to -1.
    root.click(onVertical(0));
    EXPECT_EQ(vertical->value, 0);
}

// The press steps once and the two auto events on the arrow once each, giving 3. The auto event on
// cell 5 adds nothing, and the empty script shows that the bar kept reading up to the release.
TEST_F(ScrollBarTest, HoldingAnArrowRepeatsWhileThePointerStaysOnIt) {
    root.script = {ScriptedRoot::mouseEvent(evMouseAuto, onHorizontal(11)),
                   ScriptedRoot::mouseEvent(evMouseAuto, onHorizontal(11)),
                   ScriptedRoot::mouseEvent(evMouseMove, onHorizontal(5)),
                   ScriptedRoot::mouseEvent(evMouseAuto, onHorizontal(5)),
                   ScriptedRoot::mouseEvent(evMouseUp, onHorizontal(5))};
    root.pressMouse(onHorizontal(11));
    EXPECT_EQ(horizontal->value, 3);
    EXPECT_TRUE(root.script.empty());
}

// Eight pages of 10 are on offer, the press and seven auto events, but paging stops at 50: 50 * 9
// / 100 is 4.5, rounded to 5, which puts the thumb on cell 6 under the pointer.
TEST_F(ScrollBarTest, HoldingTheTrackPagesUntilTheThumbReachesThePointer) {
    vertical->setParams(0, 0, 100, 10, 1);
    for (int i = 0; i < 7; ++i) {
        root.script.push_back(ScriptedRoot::mouseEvent(evMouseAuto, onVertical(6)));
    }
    root.script.push_back(ScriptedRoot::mouseEvent(evMouseUp, onVertical(6)));
    root.pressMouse(onVertical(6));
    EXPECT_EQ(vertical->value, 50);
}

TEST_F(ScrollBarTest, AClickOnTheTrackPagesTowardsThePointer) {
    vertical->setValue(5); // thumb on cell 6
    root.click(onVertical(9));
    EXPECT_EQ(vertical->value, 8);
    // One click is one page, even though the thumb lands on cell 6, still short of cell 2.
    root.click(onVertical(2));
    EXPECT_EQ(vertical->value, 5);
}

// Released on cell 5, the thumb gives 5 - 1 = 4. Passing cell 3 sends no change of its own, hence
// just two broadcasts.
TEST_F(ScrollBarTest, DraggingTheThumbSetsTheValueOnRelease) {
    root.script = {ScriptedRoot::mouseEvent(evMouseMove, onVertical(3)),
                   ScriptedRoot::mouseEvent(evMouseMove, onVertical(5)),
                   ScriptedRoot::mouseEvent(evMouseUp, onVertical(5))};
    root.pressMouse(onVertical(1));
    EXPECT_EQ(vertical->value, 4);
    ASSERT_EQ(recorder->seen.size(), 2u);
    EXPECT_EQ(recorder->seen[0].command, cmScrollBarClicked);
    EXPECT_EQ(recorder->seen[1].command, cmScrollBarChanged);
}

TEST_F(ScrollBarTest, ReleasingTheThumbFarFromTheBarPutsItBack) {
    // The thumb is first dragged to cell 7, so the checks on cells 1 and 7 prove that it was
    // redrawn at its old place. Column 13 is three columns away from the bar.
    root.script = {ScriptedRoot::mouseEvent(evMouseMove, onVertical(7)),
                   ScriptedRoot::mouseEvent(evMouseMove, {13, 7}),
                   ScriptedRoot::mouseEvent(evMouseUp, {13, 7})};
    root.pressMouse(onVertical(1));
    EXPECT_EQ(vertical->value, 0);
    EXPECT_EQ(vertical->cellAt(0, 1)->ch, U'■');
    EXPECT_EQ(vertical->cellAt(0, 7)->ch, U'▒');
}

// Column 11 is directly beside the bar, close enough to count; row 10 is the last track cell and
// so gives 9.
TEST_F(ScrollBarTest, ReleasingTheThumbBesideTheBarStillCounts) {
    root.script = {ScriptedRoot::mouseEvent(evMouseMove, {11, 10}),
                   ScriptedRoot::mouseEvent(evMouseUp, {11, 10})};
    root.pressMouse(onVertical(1));
    EXPECT_EQ(vertical->value, 9);
}

TEST_F(ScrollBarTest, ReleasingTheThumbOneCellPastTheEndStillCounts) {
    // The bar covers rows 0 to 11; row 12 is a cell below its down arrow.
    root.script = {ScriptedRoot::mouseEvent(evMouseMove, {10, 12}),
                   ScriptedRoot::mouseEvent(evMouseUp, {10, 12})};
    root.pressMouse(onVertical(1));
    EXPECT_EQ(vertical->value, 9);
}

// The last row is 11, so row 13 is one cell beyond the tolerance and the drag is cancelled.
TEST_F(ScrollBarTest, ReleasingTheThumbTwoCellsPastTheEndPutsItBack) {
    root.script = {ScriptedRoot::mouseEvent(evMouseMove, {10, 13}),
                   ScriptedRoot::mouseEvent(evMouseUp, {10, 13})};
    root.pressMouse(onVertical(1));
    EXPECT_EQ(vertical->value, 0);
    EXPECT_EQ(vertical->cellAt(0, 1)->ch, U'■');
}

TEST_F(ScrollBarTest, AClickOnTheThumbThatDoesNotMoveItKeepsTheValue) {
    // 53 of 0 to 100 puts the thumb on cell 6, where a value of 56 would put it too.
    vertical->setParams(53, 0, 100, 10, 1);
    root.click(onVertical(6));
    EXPECT_EQ(vertical->value, 53);
    // Dragging away and back ends on the starting cell. Working the value out from cell 6 would
    // give 5 * 100 / 9, about 56, so the bar must keep 53 instead.
    root.script = {ScriptedRoot::mouseEvent(evMouseMove, onVertical(8)),
                   ScriptedRoot::mouseEvent(evMouseMove, onVertical(6)),
                   ScriptedRoot::mouseEvent(evMouseUp, onVertical(6))};
    root.pressMouse(onVertical(6));
    EXPECT_EQ(vertical->value, 53);
}

// Arrows on either side of a single track cell, which the thumb always holds: the arrows
// step, and a click or drag of the thumb, wherever it is released, changes nothing.
TEST_F(ScrollBarTest, ABarOfThreeCellsStepsByItsArrowsAndItsThumbStaysPut) {
    for (TRect bounds : {TRect(40, 0, 41, 3), TRect(40, 5, 43, 6)}) {
        SCOPED_TRACE(bounds.width() == 1 ? "vertical" : "horizontal");
        auto* small = root.insert(std::make_unique<TScrollBar>(bounds));
        // This local hides the fixture's pointer of the same name inside the loop.
        const bool vertical = small->size.x == 1;
        auto cell = [&](int n) {
            return vertical ? TPoint{bounds.a.x, bounds.a.y + n}
                            : TPoint{bounds.a.x + n, bounds.a.y};
        };
        small->setParams(5, 0, 9, 3, 1);
        root.click(cell(2));
        EXPECT_EQ(small->value, 6);
        root.click(cell(0));
        root.click(cell(0));
        EXPECT_EQ(small->value, 4);
        root.click(cell(1));
        EXPECT_EQ(small->value, 4);
        // The drag visits both arrows before each release, so neither the path nor the final cell
        // may alter the value.
        for (int releasedOn : {0, 1, 2}) {
            root.script = {ScriptedRoot::mouseEvent(evMouseMove, cell(2)),
                           ScriptedRoot::mouseEvent(evMouseMove, cell(0)),
                           ScriptedRoot::mouseEvent(evMouseUp, cell(releasedOn))};
            root.pressMouse(cell(1));
            EXPECT_EQ(small->value, 4) << "released on cell " << releasedOn;
        }
        // The single track cell stands for the whole range, so the maximum must survive a click on
        // the thumb as well.
        small->setValue(9);
        root.click(cell(1));
        EXPECT_EQ(small->value, 9);
    }
}

// One wheel event moves three arrow steps of 1.
TEST_F(ScrollBarTest, TheWheelStepsThreeTimes) {
    TEvent wheel = ScriptedRoot::mouseEvent(evMouseWheel, onVertical(4));
    wheel.mouse.wheel = mwDown;
    root.deliver(wheel);
    EXPECT_EQ(vertical->value, 3);
    wheel.mouse.wheel = mwUp;
    root.deliver(wheel);
    EXPECT_EQ(vertical->value, 0);
}

struct KeyCase {
    bool vertical;
    std::uint16_t key;
    int start;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase.
// The switch back to decimal matters because std::hex would otherwise also apply to the two
// values.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << (c.vertical ? "vertical" : "horizontal") << " bar, key 0x" << std::hex << c.key
        << std::dec << " from " << c.start << " to " << c.expected;
}

class ScrollBarKeyTest : public ScrollBarTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ScrollBarKeyTest, KeysMoveTheValueWhenTheBarHandlesThem) {
    const KeyCase& c = GetParam();
    TScrollBar* bar = c.vertical ? vertical : horizontal;
    // Without this option the bar ignores the keys and the cases that expect a move would fail.
    bar->options |= ofPostProcess;
    bar->setParams(c.start, 0, 40, 10, 2);
    root.pressKey(c.key);
    EXPECT_EQ(bar->value, c.expected);
}

// With arrow step 2, page step 10 and range 0 to 40, moves past an end are clamped: Up from 1
// gives 0, PgDn from 35 gives 40. Arrow keys of the other axis leave the value alone.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScrollBarKeyTest,
    ::testing::Values(KeyCase{true, kbDown, 5, 7}, KeyCase{true, kbUp, 5, 3},
                      KeyCase{true, kbUp, 1, 0}, KeyCase{true, kbPgDn, 5, 15},
                      KeyCase{true, kbPgUp, 15, 5}, KeyCase{true, kbPgDn, 35, 40},
                      KeyCase{true, kbCtrlPgDn, 5, 40}, KeyCase{true, kbCtrlPgUp, 35, 0},
                      KeyCase{true, kbLeft, 5, 5}, KeyCase{false, kbRight, 5, 7},
                      KeyCase{false, kbLeft, 5, 3}, KeyCase{false, kbCtrlRight, 5, 15},
                      KeyCase{false, kbCtrlLeft, 15, 5}, KeyCase{false, kbHome, 15, 0},
                      KeyCase{false, kbEnd, 15, 40}, KeyCase{false, kbDown, 5, 5}));

TEST_F(ScrollBarTest, KeysNeedThePostProcessOptionAndAVisibleBar) {
    vertical->setValue(3);
    root.pressKey(kbDown);
    EXPECT_EQ(vertical->value, 3);
    vertical->options |= ofPostProcess;
    vertical->hide();
    root.pressKey(kbDown);
    EXPECT_EQ(vertical->value, 3);
    // Showing the bar is enough to make keys work again; the option survived hiding.
    vertical->show();
    root.pressKey(kbDown);
    EXPECT_EQ(vertical->value, 4);
}

// The right and bottom edges of a TRect are exclusive: the vertical bar takes column 29, rows 1 to
// 8, and the horizontal one row 9, columns 2 to 27, leaving the frame corners free. The helper
// also inserts the bar, so the window is already its owner on return.
TEST(StandardScrollBarTest, LiesOnTheWindowFrame) {
    ScriptedRoot root;
    auto* window = root.insert(std::make_unique<TWindow>(TRect(0, 0, 30, 10), "w", wnNoNumber));
    TScrollBar* v = standardScrollBar(*window, sbVertical | sbHandleKeyboard);
    TScrollBar* h = standardScrollBar(*window, sbHorizontal);
    EXPECT_EQ(v->getBounds(), TRect(29, 1, 30, 9));
    EXPECT_EQ(h->getBounds(), TRect(2, 9, 28, 10));
    EXPECT_TRUE(v->options & ofPostProcess);
    EXPECT_FALSE(h->options & ofPostProcess);
    EXPECT_EQ(v->owner, window);
}

} // namespace
