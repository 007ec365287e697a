/*
 * Drives a dialog with two input lines, two buttons and a Refuser, and checks its focus order, the
 * ways it ends and its place and palette. Some tests hand a list of events to run, which lets
 * root.execView loop until a command ends the dialog; others put the dialog into the root and
 * press keys one by one, to look at it in between. On OK the controls are asked through valid,
 * which the Refuser logs and can turn down.
 */
#include "tv/dialog.h"

#include "control_harness.h"
#include "tv/button.h"
#include "tv/input_line.h"
#include "tv/keys.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A control that refuses OK as often as it is told to.
class Refuser : public TView {
public:
    explicit Refuser(const TRect& r) : TView(r) {}
    bool valid(std::uint16_t command) override {
        // Logged before the decision, so refused commands are counted as well.
        asked.push_back(command);
        if (command == cmOK && refusals > 0) {
            // Each refusal uses one up: with refusals at 1 the first cmOK fails and the second
            // passes.
            --refusals;
            return false;
        }
        return true;
    }
    int refusals = 0;
    std::vector<std::uint16_t> asked;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = std::make_unique<TDialog>(TRect(0, 0, 70, 10), "Send mail");
        // The order of these insertions is the Tab order that the tests below expect.
        to = dialog->insert(std::make_unique<TInputLine>(TRect(10, 2, 68, 3), 58));
        subject = dialog->insert(std::make_unique<TInputLine>(TRect(10, 4, 68, 5), 60));
        ok =
            dialog->insert(std::make_unique<TButton>(TRect(20, 7, 30, 9), "~O~K", cmOK, bfDefault));
        cancel = dialog->insert(
            std::make_unique<TButton>(TRect(40, 7, 50, 9), "Cancel", cmCancel, bfNormal));
        refuser = dialog->insert(std::make_unique<Refuser>(TRect(1, 8, 2, 9)));
        // Puts the selection on the first input line, where the Tab and typing tests start.
        dialog->selectNext(false);
    }
    // The script must end the dialog exactly: with too few events getEvent throws, and events left
    // over fail the check below. The dialog is only lent to execView and can be run again.
    std::uint16_t run(std::initializer_list<TEvent> events) {
        root.script = events;
        const std::uint16_t result = root.execView(dialog.get());
        EXPECT_TRUE(root.script.empty()) << "events left over";
        return result;
    }
    static TEvent key(std::uint16_t code, std::uint16_t mods = 0) {
        return ScriptedRoot::keyEvent(code, mods);
    }

    ScriptedRoot root;
    std::unique_ptr<TDialog> dialog;
    TInputLine* to = nullptr;
    TInputLine* subject = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    Refuser* refuser = nullptr;
};

TEST_F(DialogTest, StartsOnTheFirstControlAfterSelectNext) {
    EXPECT_EQ(dialog->current, to);
}

TEST_F(DialogTest, TabAndShiftTabFollowTheInsertionOrderAndWrap) {
    // release() leaves the fixture's pointer empty, so the dialog is fetched again as the only
    // view in the root.
    root.insert(dialog.release());
    auto* d = static_cast<TDialog*>(root.first());
    d->select();
    std::vector<TView*> seen;
    for (int i = 0; i < 5; ++i) {
        root.pressKey(kbTab);
        seen.push_back(d->current);
    }
    // The Refuser was inserted last but is passed over, as it does not make itself selectable;
    // after cancel the round starts again at the first line.
    EXPECT_EQ(seen, (std::vector<TView*>{subject, ok, cancel, to, subject}));
    root.pressKey(kbShiftTab);
    root.pressKey(kbShiftTab);
    // Two steps back from subject: first to the line before it, then around the start to cancel.
    EXPECT_EQ(d->current, cancel);
}

TEST_F(DialogTest, TabSkipsDisabledControls) {
    root.insert(dialog.release());
    auto* d = static_cast<TDialog*>(root.first());
    d->select();
    subject->setState(sfDisabled, true);
    root.pressKey(kbTab);
    EXPECT_EQ(d->current, ok);
}

TEST_F(DialogTest, EscCancelsWithoutAskingTheControls) {
    refuser->refusals = 5;
    EXPECT_EQ(run({key(kbEsc)}), cmCancel);
    EXPECT_TRUE(refuser->asked.empty());
}

TEST_F(DialogTest, EnterPressesTheDefaultButton) {
    EXPECT_EQ(run({key(kbEnter)}), cmOK);
    EXPECT_EQ(refuser->asked, (std::vector<std::uint16_t>{cmOK}));
}

TEST_F(DialogTest, EnterPressesTheFocusedButtonInstead) {
    // Three Tabs lead over subject and ok to cancel, which takes the default role while it is
    // focused.
    EXPECT_EQ(run({key(kbTab), key(kbTab), key(kbTab), key(kbEnter)}), cmCancel);
}

TEST_F(DialogTest, ARefusalKeepsTheDialogOpen) {
    refuser->refusals = 1;
    // The first Enter is refused and the loop goes on, so the second is needed to end it.
    EXPECT_EQ(run({key(kbEnter), key(kbEnter)}), cmOK);
    EXPECT_EQ(refuser->asked.size(), 2u);
}

TEST_F(DialogTest, TypedTextStaysInTheFields) {
    EXPECT_EQ(run({key('a'), key('@'), key('b'), key(kbTab), key('h'), key('i'), key(kbAltO)}),
              cmOK);
    EXPECT_EQ(to->text(), "a@b");
    EXPECT_EQ(subject->text(), "hi");
}

TEST_F(DialogTest, CloseInAModalDialogCancels) {
    EXPECT_EQ(run({ScriptedRoot::commandEvent(cmClose)}), cmCancel);
}

TEST_F(DialogTest, YesAndNoEndTheDialogToo) {
    EXPECT_EQ(run({ScriptedRoot::commandEvent(cmNo)}), cmNo);
    // The second run uses the same dialog, so ending it once must leave it fit to run again.
    EXPECT_EQ(run({ScriptedRoot::commandEvent(cmYes)}), cmYes);
}

TEST_F(DialogTest, TheDialogIsGoneFromItsOwnerAfterwards) {
    run({key(kbEsc)});
    EXPECT_EQ(dialog->owner, nullptr);
    EXPECT_EQ(root.indexOf(dialog.get()), -1);
}

TEST_F(DialogTest, MovesAndClosesButNeitherGrowsNorZooms) {
    EXPECT_EQ(dialog->flags, wfMove | wfClose);
    EXPECT_EQ(dialog->number, wnNoNumber);
    EXPECT_EQ(dialog->growMode, 0);
}

TEST_F(DialogTest, TheGrayPaletteIsTheApplicationsEntries32To63) {
    const TPalette& p = dialog->getPalette();
    // Stops the test before the indexing below if the palette is too short. Entries count from 1
    // and entry i holds 0x1F + i, so entry 19 is 0x32.
    ASSERT_EQ(p.size(), 32);
    EXPECT_EQ(p[1], 0x20);
    EXPECT_EQ(p[19], 0x32);
    EXPECT_EQ(p[32], 0x3F);
}

TEST_F(DialogTest, ACentredDialogIsCentredOnInsertion) {
    // Must be set before the insertion, which does the centring: (80 - 70) / 2 = 5 and (25 - 10) /
    // 2 = 7, rounded down.
    dialog->options |= ofCentered;
    TView* d = root.insert(std::move(dialog));
    EXPECT_EQ(d->origin, (TPoint{5, 7}));
}

} // namespace
