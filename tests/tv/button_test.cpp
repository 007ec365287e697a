/*
 * Checks how a button draws itself, what makes it fire and how it follows the focus and the
 * command set. The fixture puts a broadcast recorder, an input line and two buttons into a
 * ScriptedRoot, focuses the line and then empties both logs, so a test sees only what it causes
 * itself. Keys, clicks and messages go in through the root; fired commands come back in its posted
 * list, broadcasts in the recorder. Mouse tests fill the script before the press, because the rest
 * of the gesture is taken from there.
 */
#include "tv/button.h"

#include "control_harness.h"
#include "tv/input_line.h"
#include "tv/keys.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr std::uint16_t cmFirst = 300;
constexpr std::uint16_t cmSecond = 301;
// Turbo Vision can disable only commands 0 to 255, so the command that a test switches off has to
// stay in that range, unlike 300 and 301.
constexpr std::uint16_t cmOff = 250;

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = root.insert(std::make_unique<BroadcastRecorder>());
        line = root.insert(std::make_unique<TInputLine>(TRect(0, 0, 10, 1), 20));
        first =
            root.insert(std::make_unique<TButton>(TRect(20, 7, 30, 9), "~O~K", cmFirst, bfDefault));
        second = root.insert(
            std::make_unique<TButton>(TRect(40, 7, 50, 9), "~N~ext", cmSecond, bfNormal));
        line->focus();
        // Moving the focus can itself send broadcasts, and a later test reads seen[0], so the logs
        // are emptied only after the focus has settled.
        recorder->seen.clear();
        root.posted.clear();
    }
    // The root logs whatever is passed to putEvent, so this keeps the evCommand events only, in
    // the order they were posted.
    std::vector<std::uint16_t> commandsPosted() const {
        std::vector<std::uint16_t> out;
        for (const TEvent& e : root.posted) {
            if (e.what == evCommand) {
                out.push_back(e.message.command);
            }
        }
        return out;
    }

    ScriptedRoot root;
    // Borrowed pointers: insert took over each unique_ptr, so these views live no longer than the
    // root.
    BroadcastRecorder* recorder = nullptr;
    TInputLine* line = nullptr;
    TButton* first = nullptr;
    TButton* second = nullptr;
};

TEST_F(ButtonTest, DrawsAFaceWithItsShadowAndTheTitleCentred) {
    // Columns 1-8 face, 9 shadow; the last row is the shadow from column 2.
    EXPECT_EQ(rowOf(*first, 0), "    OK   \xDC");
    // rowOf gives one code page 437 byte per cell: two blanks and eight upper half blocks (0xDF)
    // fill the width of 10.
    EXPECT_EQ(rowOf(*first, 1), "  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
    // Colours: 8 shadow (0x0F), 2 default face (0x0B), 6 its hot letter (0x0E).
    EXPECT_EQ(first->cellAt(0, 0)->attr, 0x0F);
    EXPECT_EQ(first->cellAt(1, 0)->attr, 0x0B);
    EXPECT_EQ(first->cellAt(4, 0)->attr, 0x0E);
    EXPECT_EQ(first->cellAt(5, 0)->attr, 0x0B);
    EXPECT_EQ(first->cellAt(9, 0)->attr, 0x0F);
    // The line has the focus, so this button is not the default and its face has the normal colour
    // 0x0A instead of 0x0B.
    EXPECT_EQ(second->cellAt(1, 0)->attr, 0x0A);
}

TEST_F(ButtonTest, PressedTheFaceMovesRightAndTheShadowGoes) {
    // Draws the pressed look without any event. The O moves from column 4 to 5, and the face now
    // covers columns 2 to 9 instead of 1 to 8.
    first->drawState(true);
    EXPECT_EQ(rowOf(*first, 0), "     OK   ");
    EXPECT_EQ(first->cellAt(1, 0)->attr, 0x0F);
    EXPECT_EQ(first->cellAt(9, 0)->attr, 0x0B);
    EXPECT_EQ(rowOf(*first, 1), std::string(10, ' '));
}

TEST_F(ButtonTest, AltAndTheHotLetterFireFromAnywhere) {
    root.pressKey(kbAltN);
    EXPECT_EQ(commandsPosted(), (std::vector<std::uint16_t>{cmSecond}));
    EXPECT_TRUE(line->getState(sfFocused));
}

TEST_F(ButtonTest, FiringRecordsHistoryFirstThenPostsTheCommand) {
    root.pressKey(kbAltO);
    ASSERT_FALSE(recorder->seen.empty());
    EXPECT_EQ(recorder->seen[0].command, cmRecordHistory);
    ASSERT_EQ(root.posted.size(), 1u);
    EXPECT_EQ(root.posted[0].message.command, cmFirst);
    // The command carries the button itself, so a receiver can tell which one fired.
    EXPECT_EQ(root.posted[0].message.infoPtr, first);
}

TEST_F(ButtonTest, ThePlainLetterFiresOnlyWhenTheFocusedControlLeavesIt) {
    // The focused line uses up the n as text, so no button fires. Once a button has the focus
    // nothing takes the o, and it reaches the hot letter of the first button.
    root.typeText("n");
    EXPECT_TRUE(commandsPosted().empty());
    EXPECT_EQ(line->text(), "n");
    second->focus();
    root.typeText("o");
    EXPECT_EQ(commandsPosted(), (std::vector<std::uint16_t>{cmFirst}));
}

TEST_F(ButtonTest, SpaceFiresTheFocusedButton) {
    second->focus();
    root.pressKey(' ');
    EXPECT_EQ(commandsPosted(), (std::vector<std::uint16_t>{cmSecond}));
}

TEST_F(ButtonTest, TheDefaultBroadcastPressesTheDefaultButton) {
    message(&root, evBroadcast, cmDefault, nullptr);
    EXPECT_EQ(commandsPosted(), (std::vector<std::uint16_t>{cmFirst}));
}

TEST_F(ButtonTest, TheFocusedButtonTakesOverTheDefaultRole) {
    second->focus();
    EXPECT_TRUE(second->amDefault);
    EXPECT_FALSE(first->amDefault);
    message(&root, evBroadcast, cmDefault, nullptr);
    EXPECT_EQ(commandsPosted(), (std::vector<std::uint16_t>{cmSecond}));
    // Moving on to a control that is no button hands the default role back to the button made with
    // bfDefault.
    line->focus();
    EXPECT_FALSE(second->amDefault);
    EXPECT_TRUE(first->amDefault);
}

TEST_F(ButtonTest, AReleaseOverTheButtonFires) {
    // The second button covers columns 40 to 49, so x = 45 is still inside it.
    root.script = {ScriptedRoot::mouseEvent(evMouseMove, {45, 7}),
                   ScriptedRoot::mouseEvent(evMouseUp, {45, 7})};
    root.pressMouse({42, 7});
    EXPECT_EQ(commandsPosted(), (std::vector<std::uint16_t>{cmSecond}));
    // Without grab focus the click leaves the focus where it was.
    EXPECT_TRUE(line->getState(sfFocused));
    // And it is drawn released again.
    EXPECT_EQ(second->cellAt(1, 0)->attr, 0x0A);
}

TEST_F(ButtonTest, AReleaseElsewhereDoesNotFire) {
    root.script = {ScriptedRoot::mouseEvent(evMouseMove, {60, 7}),
                   ScriptedRoot::mouseEvent(evMouseUp, {60, 7})};
    root.pressMouse({42, 7});
    EXPECT_TRUE(commandsPosted().empty());
}

TEST_F(ButtonTest, LeavingTheButtonJustBeforeTheReleaseDoesNotFire) {
    // The last move is inside at 45 but the release is outside at 60: the place of the release
    // decides, not the last tracked position.
    root.script = {ScriptedRoot::mouseEvent(evMouseMove, {45, 7}),
                   ScriptedRoot::mouseEvent(evMouseUp, {60, 7})};
    root.pressMouse({42, 7});
    EXPECT_TRUE(commandsPosted().empty());
}

TEST_F(ButtonTest, GrabFocusTakesTheFocusOnAClick) {
    auto* grabbing =
        root.insert(std::make_unique<TButton>(TRect(0, 10, 10, 12), "~G~o", cmFirst, bfGrabFocus));
    // Puts the focus back on the line after the insertion, so that the focus checked below can
    // only come from the click.
    line->focus();
    root.click({3, 10});
    EXPECT_TRUE(grabbing->getState(sfFocused));
    EXPECT_EQ(commandsPosted(), (std::vector<std::uint16_t>{cmFirst}));
}

TEST_F(ButtonTest, ABroadcastButtonBroadcastsItsCommand) {
    auto* loud = root.insert(
        std::make_unique<TButton>(TRect(0, 10, 10, 12), "~L~oud", cmFirst, bfBroadcast));
    line->focus();
    root.pressKey(kbAltL);
    // With bfBroadcast the command goes out as a broadcast, so nothing is posted and the recorder
    // counts it once.
    EXPECT_TRUE(commandsPosted().empty());
    EXPECT_EQ(recorder->count(cmFirst), 1);
    EXPECT_EQ(recorder->seen.back().infoPtr, loud);
}

TEST_F(ButtonTest, ADisabledCommandDisablesTheButton) {
    TView::disableCommand(cmOff);
    auto* off =
        root.insert(std::make_unique<TButton>(TRect(0, 10, 10, 12), "~Z~ap", cmOff, bfNormal));
    line->focus();
    EXPECT_TRUE(off->getState(sfDisabled));
    EXPECT_EQ(off->cellAt(1, 0)->attr, 0x0D);
    root.pressKey(kbAltZ);
    root.click({3, 10});
    EXPECT_TRUE(commandsPosted().empty());
    // The command set is shared static state, so this also keeps cmOff from staying disabled for
    // later tests.
    TView::enableCommand(cmOff);
    // No application loop runs here to announce the change, so the test sends the broadcast on
    // which the button looks at its command again.
    message(&root, evBroadcast, cmCommandSetChanged, nullptr);
    EXPECT_FALSE(off->getState(sfDisabled));
    root.pressKey(kbAltZ);
    EXPECT_EQ(commandsPosted(), (std::vector<std::uint16_t>{cmOff}));
}

} // namespace
