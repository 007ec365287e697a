/*
 * Checks a list viewer by feeding it keys, mouse events and scroll bar changes, then comparing its
 * focused item, top item and drawn cells with worked-out values. The fixture puts a bar, a
 * broadcast recorder and a counting list into one scripted root. Input goes in mostly through that
 * root, and the effects are read from the recorder, the bar and the list's own records. Those
 * records are cleared at the end of the set-up, so a test that makes further preparing moves
 * clears them again before it counts.
 */
#include "tv/list_viewer.h"

#include "control_harness.h"
#include "tv/dialog.h"
#include "tv/keys.h"
#include "tv/scroll_bar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Items are "item N"; it counts the texts asked for and keeps every focus operation.
class CountingList : public TListViewer {
public:
    using TListViewer::TListViewer;
    void getText(char* dest, int item, std::size_t capacity) override {
        ++textCalls;
        lastCapacity = capacity;
        std::snprintf(dest, capacity, "%s%d", prefix.c_str(), item);
    }
    // Records the item before passing it on, so the list holds what its caller asked for; the base
    // call is what really moves the focus.
    void focusItem(int item) override {
        focusCalls.push_back(item);
        TListViewer::focusItem(item);
    }
    // Drawing done during the set-up counts too, so a test sets this to zero just before the step
    // it measures.
    int textCalls = 0;
    std::size_t lastCapacity = 0;
    std::string prefix = "item ";
    std::vector<int> focusCalls;
};

class ListViewerTest : public ::testing::Test {
protected:
    // Builds the bar first because the list takes it in its constructor. The bar stands in the
    // column just right of the list and is as tall as the list.
    void makeList(int columns, int items, TRect bounds = TRect(0, 0, 20, 5)) {
        bar = root.insert(std::make_unique<TScrollBar>(
            TRect(bounds.b.x, bounds.a.y, bounds.b.x + 1, bounds.b.y)));
        // Lets the bar see keys after the focused view, so it gets those the list leaves
        // unhandled.
        bar->options |= ofPostProcess;
        recorder = root.insert(std::make_unique<BroadcastRecorder>());
        list = root.insert(std::make_unique<CountingList>(bounds, columns, nullptr, bar));
        list->setRange(items);
        // Drops whatever setRange caused, so that the tests see only the calls and broadcasts of
        // their own steps.
        list->focusCalls.clear();
        recorder->seen.clear();
    }

    // Owns the views inserted into it; the pointers below only refer to them and are null until
    // makeList runs.
    ScriptedRoot root;
    TScrollBar* bar = nullptr;
    BroadcastRecorder* recorder = nullptr;
    CountingList* list = nullptr;
};

TEST_F(ListViewerTest, DrawsTextFromTheSecondColumn) {
    makeList(1, 3);
    EXPECT_EQ(rowOf(*list, 0), " item 0             ");
    EXPECT_EQ(rowOf(*list, 2), " item 2             ");
    EXPECT_EQ(rowOf(*list, 3), std::string(20, ' '));
}

TEST_F(ListViewerTest, TheFocusedItemTakesTheFocusedColourOnlyWhileActiveAndSelected) {
    makeList(1, 3);
    list->focusItem(1);
    // Colours 1 normal, 3 focused, 4 selected map to the dialog's 26, 27 and 28.
    EXPECT_EQ(list->cellAt(5, 0)->attr, 0x1A);
    EXPECT_EQ(list->cellAt(5, 1)->attr, 0x1B);
    EXPECT_EQ(list->cursor, (TPoint{1, 1}));
    // Without the selected state the focused item changes to colour 4, while the other items keep
    // the normal colour.
    list->setState(sfSelected, false);
    EXPECT_EQ(list->cellAt(5, 1)->attr, 0x1C);
    EXPECT_EQ(list->cellAt(5, 0)->attr, 0x1A);
}

TEST_F(ListViewerTest, InADialogTheColoursAreTheDialogsListColours) {
    auto* dialog = root.insert(std::make_unique<TDialog>(TRect(0, 0, 30, 10), "d"));
    auto* inner =
        dialog->insert(std::make_unique<CountingList>(TRect(1, 1, 20, 5), 1, nullptr, nullptr));
    inner->setRange(2);
    inner->select();
    EXPECT_EQ(inner->cellAt(3, 0)->attr, 0x3A); // entry 27 of the dialog: 0x20 + 26
    // The unfocused item takes entry 26: 0x20 + 25.
    EXPECT_EQ(inner->cellAt(3, 1)->attr, 0x39);
}

TEST_F(ListViewerTest, AnEmptyListSaysSo) {
    makeList(1, 0);
    EXPECT_EQ(rowOf(*list, 0), " <empty>            ");
    // With no item to go to, the key must not reach focusItem at all.
    root.pressKey(kbDown);
    EXPECT_TRUE(list->focusCalls.empty());
}

// A cell takes at most four bytes of UTF-8: the buffer holds the column's cells in any text.
TEST_F(ListViewerTest, TheTextIsAskedWithRoomForTheColumnInUtf8) {
    makeList(1, 3);
    list->prefix = "a very long item text that does not fit ";
    // Changing the prefix draws nothing by itself, so the view has to be drawn again.
    list->drawView();
    // One column in a view 20 cells wide counts as 21 cells, which gives 21 * 4 + 1 = 85 bytes
    // with the terminator.
    EXPECT_EQ(list->lastCapacity, 21u * 4 + 1);
    EXPECT_EQ(rowOf(*list, 0), " a very long item te");
    list->prefix = "\xF0\x9D\x90\x80 日本語のテキストはここでは切られる";
    list->drawView();
    // The leading blank, the first letter, a space and eight wide characters fill 19 cells. The
    // next wide character needs two, so the last cell stays blank.
    EXPECT_EQ(textOf(*list, 0), " 𝐀 日本語のテキスト ");
}

TEST_F(ListViewerTest, ColumnsAreDividedAndFilledTopToBottom) {
    makeList(2, 7);
    // Five rows put items 0 to 4 in the first column and 5 and 6 in the second. The divider stands
    // in cell 10, the last of the first column's 11 cells.
    EXPECT_EQ(rowOf(*list, 0), " item 0   \xB3 item 5  ");
    EXPECT_EQ(rowOf(*list, 1), " item 1   \xB3 item 6  ");
    EXPECT_EQ(rowOf(*list, 2), " item 2   \xB3         ");
    EXPECT_EQ(list->lastCapacity, 11u * 4 + 1);
}

struct KeyCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    int columns;
    std::uint16_t key;
    // Reached through focusItem on a fresh list, which also sets the top item the key starts from:
    // item 10 on five rows puts item 6 at the top.
    int startFocus;
    int expectedFocus;
    int expectedTop;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of KeyCase; otherwise
// a failure would print the raw bytes of the case.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name << " in " << c.columns << " column(s) from item " << c.startFocus;
}

// Adds the parameter to the existing fixture, so makeList and its views are available here too.
class ListViewerKeyTest : public ListViewerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListViewerKeyTest, EveryKeyGoesThroughTheFocusOperation) {
    const KeyCase& c = GetParam();
    makeList(c.columns, 100);
    list->focusItem(c.startFocus);
    list->focusCalls.clear();
    root.pressKey(c.key);
    EXPECT_EQ(list->focused, c.expectedFocus);
    EXPECT_EQ(list->topItem, c.expectedTop);
    // Exactly one call is expected even where the focus stays put, as for Up at item 0. It is an
    // ASSERT because the next check reads the first element.
    ASSERT_EQ(list->focusCalls.size(), 1u);
    EXPECT_EQ(list->focusCalls[0], c.expectedFocus);
    EXPECT_EQ(bar->value, c.expectedFocus);
}

// With two columns of five rows, Right and Left move by 5 and a page by 10, and the top item moves
// by whole columns. Right from 8 goes to 13, which lies in the column 10 to 14, so the column 5 to
// 9 comes first and the top is 5.
INSTANTIATE_TEST_SUITE_P(
    Keys, ListViewerKeyTest,
    ::testing::Values(
        KeyCase{"Down", 1, kbDown, 0, 1, 0}, KeyCase{"DownScrolls", 1, kbDown, 4, 5, 1},
        KeyCase{"Up", 1, kbUp, 3, 2, 0}, KeyCase{"UpAtTop", 1, kbUp, 0, 0, 0},
        KeyCase{"PgDn", 1, kbPgDn, 0, 5, 1}, KeyCase{"PgUp", 1, kbPgUp, 10, 5, 5},
        KeyCase{"Home", 1, kbHome, 12, 8, 8}, KeyCase{"End", 1, kbEnd, 10, 10, 6},
        KeyCase{"CtrlPgDn", 1, kbCtrlPgDn, 3, 99, 95}, KeyCase{"CtrlPgUp", 1, kbCtrlPgUp, 50, 0, 0},
        KeyCase{"DownAtEnd", 1, kbDown, 99, 99, 95}, KeyCase{"Right", 2, kbRight, 1, 6, 0},
        KeyCase{"Left", 2, kbLeft, 7, 2, 0}, KeyCase{"PgDnColumns", 2, kbPgDn, 0, 10, 5},
        KeyCase{"EndColumns", 2, kbEnd, 0, 9, 0},
        KeyCase{"RightScrollsByColumn", 2, kbRight, 8, 13, 5}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(ListViewerTest, LeftAndRightAreLeftAloneInOneColumn) {
    makeList(1, 10);
    TEvent left = ScriptedRoot::keyEvent(kbLeft);
    // Called directly so that the event can be looked at afterwards: still a key event, it was not
    // consumed and other views may use it.
    list->handleEvent(left);
    EXPECT_EQ(left.what, evKeyDown);
    EXPECT_TRUE(list->focusCalls.empty());
}

TEST_F(ListViewerTest, AClickFocusesTheItemUnderThePointer) {
    makeList(1, 100);
    root.click({4, 3});
    EXPECT_EQ(list->focused, 3);
    EXPECT_EQ(list->focusCalls, (std::vector<int>{3}));
}

TEST_F(ListViewerTest, AClickInTheSecondColumnCountsItsRows) {
    makeList(2, 100);
    root.click({12, 2});
    // Row 2 of the second column is item 5 + 2.
    EXPECT_EQ(list->focused, 7);
}

TEST_F(ListViewerTest, ADragFollowsThePointerAndHoldingBelowScrolls) {
    makeList(1, 100);
    // The script must be filled before the press, which then tracks the mouse through it up to the
    // release. The move to row 7, below the view, focuses nothing; each of the two auto events
    // there goes one item further, from 4 to 5 and 6, so the top becomes 2.
    root.script = {ScriptedRoot::mouseEvent(evMouseMove, {4, 2}),
                   ScriptedRoot::mouseEvent(evMouseMove, {4, 4}),
                   ScriptedRoot::mouseEvent(evMouseMove, {4, 7}),
                   ScriptedRoot::mouseEvent(evMouseAuto, {4, 7}),
                   ScriptedRoot::mouseEvent(evMouseAuto, {4, 7}),
                   ScriptedRoot::mouseEvent(evMouseUp, {4, 7})};
    root.pressMouse({4, 0});
    EXPECT_EQ(list->focusCalls, (std::vector<int>{0, 2, 4, 5, 6}));
    EXPECT_EQ(list->focused, 6);
    EXPECT_EQ(list->topItem, 2);
}

TEST_F(ListViewerTest, AClickBelowTheLastItemFocusesTheLastOne) {
    makeList(1, 3);
    root.click({4, 4});
    EXPECT_EQ(list->focused, 2);
}

TEST_F(ListViewerTest, ADoubleClickOnTheFocusedItemSelectsIt) {
    makeList(1, 10);
    root.click({4, 2});
    root.click({4, 2}, meDoubleClick);
    // The first click only focuses; the one broadcast comes from the double click.
    EXPECT_EQ(recorder->count(cmListItemSelected), 1);
}

TEST_F(ListViewerTest, SpaceSelectsTheFocusedItem) {
    makeList(1, 10);
    root.pressKey(' ');
    ASSERT_EQ(recorder->count(cmListItemSelected), 1);
}

TEST_F(ListViewerTest, TheWheelMovesTheFocusThreeItemsAndStopsAtTheEnds) {
    makeList(1, 5);
    TEvent wheel = ScriptedRoot::mouseEvent(evMouseWheel, {4, 2});
    wheel.mouse.wheel = mwDown;
    root.deliver(wheel);
    root.deliver(wheel);
    wheel.mouse.wheel = mwUp;
    root.deliver(wheel);
    // From 0 the wheel goes to 3, then to 4 because 6 is past the end, then back to 1. The limit
    // is applied before focusItem, so 6 is never recorded.
    EXPECT_EQ(list->focusCalls, (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(list->focused, 1);
    EXPECT_EQ(bar->value, 1);
}

TEST_F(ListViewerTest, MovingTheBarMovesTheFocus) {
    makeList(1, 100);
    bar->setValue(40);
    EXPECT_EQ(list->focused, 40);
    // Focusing an item also sets the bar, but that must not come back as a second call.
    EXPECT_EQ(list->focusCalls, (std::vector<int>{40}));
    EXPECT_EQ(list->topItem, 36);
}

TEST_F(ListViewerTest, DraggingTheThumbMovesTheFocusOnRelease) {
    makeList(1, 31); // a bar of 5 cells: thumb cells 1 to 3 for 0 to 30
    root.script = {ScriptedRoot::mouseEvent(evMouseMove, {20, 3}),
                   ScriptedRoot::mouseEvent(evMouseUp, {20, 3})};
    root.pressMouse({20, 1});
    EXPECT_EQ(list->focused, 30);
    EXPECT_EQ(list->focusCalls, (std::vector<int>{30}));
}

TEST_F(ListViewerTest, ShrinkingTheRangePullsTheFocusIn) {
    makeList(1, 100);
    list->focusItem(80);
    list->setRange(10);
    EXPECT_EQ(list->focused, 9);
    EXPECT_EQ(bar->maxVal, 9);
}

TEST_F(ListViewerTest, AListThatShrinksFrom100ItemsTo3ShowsThemAll) {
    for (int columns : {1, 2}) {
        SCOPED_TRACE(columns);
        root.destroy(list);
        makeList(columns, 100);
        list->focusItem(80);
        // Makes sure the list really starts far down: the top is 76 with one column and 75 with
        // two.
        ASSERT_GT(list->topItem, 70);
        list->setRange(3);
        EXPECT_EQ(list->topItem, 0);
        EXPECT_EQ(list->focused, 2);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(rowOf(*list, row).substr(0, 8), " item " + std::to_string(row) + " ");
        }
        EXPECT_EQ(rowOf(*list, 3).substr(0, 8), std::string(8, ' '));
    }
}

TEST_F(ListViewerTest, AShrunkListShowsItsWholeLastPage) {
    makeList(1, 100);
    list->focusItem(80); // items 76 to 80 on the five rows
    list->setRange(78);
    EXPECT_EQ(list->focused, 77);
    // The last full page of 78 items on five rows starts at 78 - 5 = 73.
    EXPECT_EQ(list->topItem, 73);
    EXPECT_EQ(rowOf(*list, 0).substr(0, 9), " item 73 ");
    EXPECT_EQ(rowOf(*list, 4).substr(0, 9), " item 77 ");
}

TEST_F(ListViewerTest, AShrunkListOfColumnsKeepsEachColumnAWholeRunOfRows) {
    makeList(2, 100);
    list->focusItem(80); // items 75 to 79 in the first column, 80 to 84 in the second
    ASSERT_EQ(list->topItem, 75);
    list->setRange(78);
    // Items 70 to 77: the first column starts on a multiple of the five rows, as scrolling by
    // columns puts it, not at 68.
    EXPECT_EQ(list->focused, 77);
    EXPECT_EQ(list->topItem, 70);
    EXPECT_EQ(rowOf(*list, 0).substr(0, 9), " item 70 ");
    EXPECT_EQ(rowOf(*list, 0).substr(11, 8), " item 75");
    EXPECT_EQ(rowOf(*list, 2).substr(11, 8), " item 77");
    // The second column ends with item 77 in row 2, so row 3 is blank there.
    EXPECT_EQ(rowOf(*list, 3).substr(11, 8), std::string(8, ' '));
}

TEST_F(ListViewerTest, AMillionItemsCostOnlyTheVisibleRowsPerKey) {
    makeList(1, 1000000, TRect(0, 0, 40, 20));
    const std::uint16_t keys[] = {kbDown, kbDown, kbPgDn,     kbCtrlPgDn, kbUp, kbPgUp,
                                  kbHome, kbEnd,  kbCtrlPgUp, kbDown,     kbEnd};
    for (std::uint16_t key : keys) {
        list->textCalls = 0;
        root.pressKey(key);
        EXPECT_LE(list->textCalls, 20) << "key " << key;
        // Keeps the upper bound from passing merely because nothing was drawn.
        EXPECT_GT(list->textCalls, 0) << "key " << key;
    }
    root.pressKey(kbCtrlPgDn);
    EXPECT_EQ(list->focused, 999999);
    EXPECT_EQ(list->topItem, 999980);
    EXPECT_EQ(rowOf(*list, 19).substr(0, 13), " item 999999 ");
}

// Every cell of the view with its colour, to compare one drawing with another.
std::vector<TScreenCell> cellsOf(const TView& view) {
    // Copies the cells, so a later drawing does not change the result. It relies on the rows lying
    // one after another in a single run from the first cell.
    return std::vector<TScreenCell>(view.cellAt(0, 0),
                                    view.cellAt(0, 0) + view.size.x * view.size.y);
}

// A move of the focus on the same page draws the two rows it changes; a move that scrolls
// draws them all. Either way the cells are those of a drawing of every row.
TEST_F(ListViewerTest, AMoveOnTheSamePageDrawsOnlyTheRowsItChanges) {
    struct Move {
        std::uint16_t key;
        // Each drawn row asks for one text per column, so a move between two rows costs 2 *
        // columns and a scroll of the ten rows 10 * columns.
        int texts; // asked for
    };
    for (int columns : {1, 2}) {
        SCOPED_TRACE(columns);
        makeList(columns, 100, TRect(0, 0, 40, 10));
        list->focusItem(3);
        // Home and End go to the page's first and last rows.
        const Move moves[] = {
            {kbDown, 2 * columns},  {kbUp, 2 * columns},       {kbUp, 2 * columns},
            {kbEnd, 2 * columns},   {kbUp, 2 * columns},       {kbHome, 2 * columns},
            {kbPgDn, 10 * columns}, {kbUp, 2 * columns},       {kbCtrlPgDn, 10 * columns},
            {kbUp, 2 * columns},    {kbCtrlPgUp, 10 * columns}};
        for (const Move& move : moves) {
            SCOPED_TRACE(move.key);
            list->textCalls = 0;
            root.pressKey(move.key);
            EXPECT_EQ(list->textCalls, move.texts);
            const std::vector<TScreenCell> drawn = cellsOf(*list);
            const TPoint cursor = list->cursor;
            // Draws every row as the reference. It asks for texts as well, so the count is checked
            // before this and reset for each move.
            list->drawView();
            EXPECT_TRUE(cellsOf(*list) == drawn);
            EXPECT_EQ(list->cursor, cursor);
        }
    }
}

TEST_F(ListViewerTest, TheHorizontalBarSkipsCharactersOnTheLeft) {
    auto* h = root.insert(std::make_unique<TScrollBar>(TRect(0, 6, 20, 7)));
    auto* l = root.insert(std::make_unique<CountingList>(TRect(0, 0, 20, 5), 1, h, nullptr));
    l->setRange(2);
    // Opens the range 0 to 10 first, so that the value 3 set next lies within it.
    h->setParams(0, 0, 10, 5, 1);
    h->setValue(3);
    // Three cells are skipped from the text, not from the blank before it: "item 0" becomes "m 0".
    // The buffer grows by the same three cells, from 21 to 24.
    EXPECT_EQ(rowOf(*l, 0), " m 0" + std::string(16, ' '));
    EXPECT_EQ(l->lastCapacity, 24u * 4 + 1);
}

// The bar counts cells: a wide character cut on the left leaves a blank.
TEST_F(ListViewerTest, TheHorizontalBarSkipsCellsOfUtf8Text) {
    auto* h = root.insert(std::make_unique<TScrollBar>(TRect(0, 6, 20, 7)));
    auto* l = root.insert(std::make_unique<CountingList>(TRect(0, 0, 20, 5), 1, h, nullptr));
    l->prefix = "é日本 ";
    l->setRange(1);
    h->setParams(0, 0, 10, 5, 1);
    // At 2 the skip ends in the middle of the first wide character, whose remaining half shows as
    // a blank; at 4 the same happens to the second.
    const std::vector<std::string> expected = {" é日本 0", " 日本 0", "  本 0", " 本 0", "   0"};
    for (int value = 0; value < 5; ++value) {
        h->setValue(value);
        std::string shown = textOf(*l, 0);
        // Cuts the padding on the right. For a row of blanks only, the search gives npos, and npos
        // + 1 is 0, so the whole string goes.
        shown.erase(shown.find_last_not_of(' ') + 1);
        EXPECT_EQ(shown, expected[static_cast<std::size_t>(value)]) << value;
    }
}

TEST_F(ListViewerTest, AListWithoutRowsStillTakesTheFocus) {
    makeList(2, 10, TRect(0, 0, 20, 0));
    // The top item is set by hand so that the focused item lies once before it and once after it;
    // in both cases the row count to work with is zero.
    list->topItem = 5;
    list->focusItem(2);
    EXPECT_EQ(list->focused, 2);
    list->topItem = 0;
    list->focusItem(7);
    root.pressKey(kbRight);
    root.pressKey(kbPgDn);
    // Right and PgDn step by the number of rows, here zero, so the focus stays; Down steps by one
    // item and still moves.
    EXPECT_EQ(list->focused, 7);
    EXPECT_EQ(list->topItem, 0);
    root.pressKey(kbDown);
    EXPECT_EQ(list->focused, 8);
}

} // namespace
