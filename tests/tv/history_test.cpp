/*
 * Checks the history button beside an input line and the popup list it opens. The line's text is
 * recorded in the shared store when the line loses the focus, when a button fires or when the
 * popup opens; an entry chosen in the popup then replaces the line's text. A popup takes its
 * events from root.script, so the script must be filled before the click or key that opens it. The
 * store outlives each test and is therefore emptied before and after.
 */
#include "tv/history.h"

#include "control_harness.h"
#include "tv/button.h"
#include "tv/dialog.h"
#include "tv/history_store.h"
#include "tv/history_viewer.h"
#include "tv/history_window.h"
#include "tv/input_line.h"
#include "tv/keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Remembers where the popup was to go.
class WatchedHistory : public THistory {
public:
    using THistory::THistory;
    // Notes the rectangle the history asks for, then lets the base class build the window, so the
    // popup still works as usual.
    std::unique_ptr<THistoryWindow> initHistoryWindow(const TRect& bounds) override {
        popupBounds = bounds;
        return THistory::initHistoryWindow(bounds);
    }
    TRect popupBounds;
};

// A dialog with a line, its history on list 7, a second line to take the focus, and a button.
// Inserting hands ownership to root's tree, so these raw pointers are good only while root lives.
class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        THistoryStore::shared().clear();
        dialog = root.insert(std::make_unique<TDialog>(TRect(0, 0, 49, 19), "Files"));
        line = dialog->insert(std::make_unique<TInputLine>(TRect(3, 3, 31, 4), 80));
        // The history is given the line it serves, so that line has to be inserted first.
        history = dialog->insert(std::make_unique<WatchedHistory>(TRect(31, 3, 34, 4), line, 7));
        other = dialog->insert(std::make_unique<TInputLine>(TRect(3, 6, 31, 7), 80));
        button = dialog->insert(
            std::make_unique<TButton>(TRect(35, 3, 46, 5), "~O~pen", cmOK, bfDefault));
        // Typed text goes to the focused control, so the tests that type rely on this.
        line->focus();
    }
    void TearDown() override { THistoryStore::shared().clear(); }
    static int count() { return THistoryStore::shared().count(7); }
    static std::string_view entry(int i) { return THistoryStore::shared().at(7, i); }

    ScriptedRoot root;
    TDialog* dialog = nullptr;
    TInputLine* line = nullptr;
    WatchedHistory* history = nullptr;
    TInputLine* other = nullptr;
    TButton* button = nullptr;
};

TEST_F(HistoryTest, DrawsItsButton) {
    EXPECT_EQ(rowOf(*history, 0), "\xDE\x19\xDD");
    // Colours 2 sides and 1 arrow: the dialog's 23 and 22.
    EXPECT_EQ(history->cellAt(0, 0)->attr, 0x36);
    EXPECT_EQ(history->cellAt(1, 0)->attr, 0x35);
}

TEST_F(HistoryTest, TheTextIsRecordedWhenTheLineLosesTheFocus) {
    root.typeText("inbox.elm");
    other->focus();
    // A count of one also shows that the nine letters were not recorded one by one while typing.
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(entry(0), "inbox.elm");
}

TEST_F(HistoryTest, TheTextIsRecordedWhenAButtonFires) {
    root.typeText("work.elm");
    // Alt+O fires the button through the marked letter of its title, without the test moving the
    // focus first.
    root.pressKey(kbAltO);
    EXPECT_EQ(entry(0), "work.elm");
}

TEST_F(HistoryTest, AnEmptyLineRecordsNothing) {
    // Losing the focus and the firing button each get their chance to record, and both pass over
    // the empty text.
    other->focus();
    root.pressKey(kbAltO);
    EXPECT_EQ(count(), 0);
}

TEST_F(HistoryTest, TheListOpensOnTheEntryBeforeTheCurrentText) {
    THistoryStore::shared().add(7, "one");
    THistoryStore::shared().add(7, "two");
    line->setText("three");
    root.script = {ScriptedRoot::keyEvent(kbEnter)};
    // Opening records "three" first, so the list reads three, two, one. It opens on index 1,
    // "two", and Enter takes that.
    root.pressMouse({32, 3});
    EXPECT_EQ(line->text(), "two");
    // The chosen text is selected whole, so typing next would replace it.
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 3);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(entry(0), "three");
    EXPECT_EQ(entry(1), "two");
    EXPECT_EQ(entry(2), "one");
}

TEST_F(HistoryTest, DownInTheLineOpensTheListToo) {
    THistoryStore::shared().add(7, "one");
    THistoryStore::shared().add(7, "two");
    line->setText("two");
    // "two" moves to the front; the list opens on "one".
    root.script = {ScriptedRoot::keyEvent(kbEnter)};
    root.pressKey(kbDown);
    EXPECT_EQ(line->text(), "one");
    // A repeated text moves instead of being added, so there are still two entries.
    EXPECT_EQ(count(), 2);
}

TEST_F(HistoryTest, ArrowsInTheListChooseOtherEntries) {
    for (const char* t : {"a", "b", "c", "d"}) {
        THistoryStore::shared().add(7, t);
    }
    // The line is empty, so opening records nothing more; two steps down from index 1 reach index
    // 3.
    root.script = {ScriptedRoot::keyEvent(kbDown), ScriptedRoot::keyEvent(kbDown),
                   ScriptedRoot::keyEvent(kbEnter)};
    root.pressMouse({32, 3});
    // The list: d, c, b, a; it opens on c.
    EXPECT_EQ(line->text(), "a");
}

TEST_F(HistoryTest, EscLeavesTheLineAsItWas) {
    THistoryStore::shared().add(7, "old");
    line->setText("new");
    // The list stands on "old", so taking the focused entry on Esc would show up in the line.
    root.script = {ScriptedRoot::keyEvent(kbEsc)};
    root.pressMouse({32, 3});
    EXPECT_EQ(line->text(), "new");
}

TEST_F(HistoryTest, AClickOutsideThePopupCancels) {
    THistoryStore::shared().add(7, "old");
    line->setText("new");
    // This point lies inside the dialog but outside the popup, which covers columns 2 to 31 and
    // rows 2 to 9.
    root.script = {ScriptedRoot::mouseEvent(evMouseDown, {45, 15})};
    root.pressMouse({32, 3});
    EXPECT_EQ(line->text(), "new");
    // An empty script proves that the click was really read, and that the line is not unchanged
    // for lack of an event.
    EXPECT_TRUE(root.script.empty());
}

TEST_F(HistoryTest, ThePopupIsWiderThanTheLineAndEightRowsTall) {
    root.script = {ScriptedRoot::keyEvent(kbEsc)};
    root.pressMouse({32, 3});
    // The line spans columns 3 to 31 on row 3. One column more on each side gives 2 and 32; the
    // popup starts one row higher, at 2, and ends eight rows on, at 10.
    EXPECT_EQ(history->popupBounds, TRect(2, 2, 32, 10));
}

TEST_F(HistoryTest, ThePopupStaysAboveTheDialogsBottomFrame) {
    line->moveTo(3, 15);
    history->moveTo(31, 15);
    root.script = {ScriptedRoot::keyEvent(kbEsc)};
    root.pressMouse({32, 15});
    // From row 14 eight rows would end at 22. The dialog has 19 rows and the last is its frame, so
    // the popup is cut at 18 and keeps four.
    EXPECT_EQ(history->popupBounds, TRect(2, 14, 32, 18));
}

TEST(HistoryViewerTest, ListsTheEntriesNewestFirst) {
    // These tests have no fixture, so each clears the shared store itself at both ends.
    THistoryStore::shared().clear();
    THistoryStore::shared().add(3, "first");
    THistoryStore::shared().add(3, "second");
    THistoryStore::shared().add(4, "elsewhere");
    ScriptedRoot root;
    auto* viewer =
        root.insert(std::make_unique<THistoryViewer>(TRect(0, 0, 20, 5), nullptr, nullptr, 3));
    EXPECT_EQ(viewer->range, 2);
    // As in the popup, the focus starts on the second entry, not on the newest.
    EXPECT_EQ(viewer->focused, 1);
    // One blank leads the text and the rest fills the row of 20 cells: 1 + 6 + 13, then 1 + 5 +
    // 14.
    EXPECT_EQ(rowOf(*viewer, 0), " second" + std::string(13, ' '));
    EXPECT_EQ(rowOf(*viewer, 1), " first" + std::string(14, ' '));
    EXPECT_EQ(viewer->historyWidth(), 6);
    THistoryStore::shared().clear();
}

TEST(HistoryViewerTest, TheWidthOfTheEntriesCountsCells) {
    THistoryStore::shared().clear();
    THistoryStore::shared().add(3, "first");
    THistoryStore::shared().add(3, "Grüße 日本");
    ScriptedRoot root;
    auto* viewer =
        root.insert(std::make_unique<THistoryViewer>(TRect(0, 0, 20, 5), nullptr, nullptr, 3));
    // Six cells of "Grüße " and two for each wide character, in fifteen bytes.
    EXPECT_EQ(viewer->historyWidth(), 10);
    THistoryStore::shared().clear();
}

TEST(HistoryViewerTest, AnEntryIsCutToTheCapacityItIsAskedWith) {
    THistoryStore::shared().clear();
    THistoryStore::shared().add(3, "second");
    ScriptedRoot root;
    auto* viewer =
        root.insert(std::make_unique<THistoryViewer>(TRect(0, 0, 20, 5), nullptr, nullptr, 3));
    char text[10];
    // The filler shows how far getText writes. The capacity includes the terminating zero: with 4
    // it stores "sec" and the zero, and text[4] must keep its x.
    std::memset(text, 'x', sizeof text);
    viewer->getText(text, 0, 4);
    EXPECT_STREQ(text, "sec");
    EXPECT_EQ(text[4], 'x');
    viewer->getText(text, 0, 7);
    EXPECT_STREQ(text, "second");
    viewer->getText(text, 0, 1);
    EXPECT_STREQ(text, "");
    // Index 5 is past the only entry and reads as an empty text.
    viewer->getText(text, 5, sizeof text);
    EXPECT_STREQ(text, "");
    THistoryStore::shared().clear();
}

} // namespace
