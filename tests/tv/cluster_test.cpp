/*
 * Drives check boxes and radio buttons inside a ScriptedRoot, which stands for the application:
 * keys and mouse presses are delivered at once, and events that a mouse loop asks for come from
 * the root's script. The tests then read back the value, the selected item, the focus, and the
 * characters and colours drawn. Both clusters keep their state in one 32-bit word, but check boxes
 * use a bit for each item while radio buttons hold the index of the chosen one.
 */
#include "tv/check_boxes.h"
#include "tv/radio_buttons.h"

#include "control_harness.h"
#include "tv/button.h"
#include "tv/input_line.h"
#include "tv/keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// Colours through the cluster's palette with nothing above it: the dialog's entries.
constexpr std::uint8_t normalAttr = 0x10;
constexpr std::uint8_t selectedAttr = 0x11;
constexpr std::uint8_t hotAttr = 0x12;
constexpr std::uint8_t disabledAttr = 0x1F;

// Holds one root with an input line, both clusters and a button. The raw pointers are borrowed
// from what was inserted into root and are valid only as long as it lives.
class ClusterTest : public ::testing::Test {
protected:
    // Each cluster has as many rows as items, so its items form a single column. No two hot
    // letters are the same, so an Alt key has one possible target. The input line gets the focus
    // last, so both clusters start unfocused.
    void SetUp() override {
        line = root.insert(std::make_unique<TInputLine>(TRect(0, 0, 20, 1), 40));
        boxes = root.insert(std::make_unique<TCheckBoxes>(
            TRect(2, 2, 30, 5),
            std::vector<std::string>{"~S~ender and From", "S~u~bject", "~B~ody"}));
        radios = root.insert(std::make_unique<TRadioButtons>(
            TRect(2, 6, 30, 9), std::vector<std::string>{"~C~lassic", "~D~ate", "~F~ile"}));
        button =
            root.insert(std::make_unique<TButton>(TRect(40, 2, 50, 4), "~O~K", cmOK, bfDefault));
        line->focus();
    }

    // Reads the value through getData, as a dialog's record would be filled. One uint32_t is
    // enough room only while dataSize is one word, which TheRecordIsOneWord checks.
    std::uint32_t valueOf(TCluster& cluster) {
        std::uint32_t v = 0;
        cluster.getData(&v);
        return v;
    }

    ScriptedRoot root;
    TInputLine* line = nullptr;
    TCheckBoxes* boxes = nullptr;
    TRadioButtons* radios = nullptr;
    TButton* button = nullptr;
};

TEST_F(ClusterTest, CheckBoxesShowAMarkForEachBitSet) {
    std::uint32_t v = 0b101;
    boxes->setData(&v);
    EXPECT_EQ(rowOf(*boxes, 0), " [X] Sender and From        ");
    EXPECT_EQ(rowOf(*boxes, 1), " [ ] Subject                ");
    EXPECT_EQ(rowOf(*boxes, 2), " [X] Body                   ");
    EXPECT_EQ(boxes->cellAt(0, 0)->attr, normalAttr);
    // Labels start at column 5, after the blank, the brackets and another blank. The hot letter of
    // "S~u~bject" is its second, so in row 1 it is at column 6.
    EXPECT_EQ(boxes->cellAt(5, 0)->attr, hotAttr);
    EXPECT_EQ(boxes->cellAt(6, 0)->attr, normalAttr);
    EXPECT_EQ(boxes->cellAt(6, 1)->attr, hotAttr);
}

TEST_F(ClusterTest, RadioButtonsShowTheBulletOnTheChosenItem) {
    std::uint32_t v = 1;
    radios->setData(&v);
    EXPECT_EQ(rowOf(*radios, 0), " ( ) Classic                ");
    // rowOf gives code page 437 bytes, and the bullet is byte 7 there.
    EXPECT_EQ(rowOf(*radios, 1), " (\x07) Date                   ");
    EXPECT_EQ(rowOf(*radios, 2), " ( ) File                   ");
    // The chosen item becomes the selected one, lit once the buttons have the focus.
    radios->focus();
    EXPECT_EQ(radios->cellAt(1, 1)->attr, selectedAttr);
    EXPECT_EQ(radios->cellAt(1, 0)->attr, normalAttr);
    // The cursor stands on the mark between the brackets, column 2 of the chosen item's row.
    EXPECT_EQ(radios->cursor, (TPoint{2, 1}));
}

TEST_F(ClusterTest, TheSelectedItemIsLitOnlyWhileTheClusterIsSelected) {
    EXPECT_EQ(boxes->cellAt(6, 0)->attr, normalAttr);
    boxes->focus();
    EXPECT_EQ(boxes->cellAt(6, 0)->attr, selectedAttr);
    line->focus();
    EXPECT_EQ(boxes->cellAt(6, 0)->attr, normalAttr);
}

TEST_F(ClusterTest, SpaceTogglesTheSelectedCheckBox) {
    boxes->focus();
    root.typeText(" ");
    EXPECT_EQ(valueOf(*boxes), 0b001u);
    root.pressKey(kbDown);
    root.typeText(" ");
    EXPECT_EQ(valueOf(*boxes), 0b011u);
    root.typeText(" ");
    EXPECT_EQ(valueOf(*boxes), 0b001u);
    EXPECT_EQ(rowOf(*boxes, 0).substr(0, 5), " [X] ");
}

TEST_F(ClusterTest, ArrowsMoveTheSelectionAndWrapRound) {
    boxes->focus();
    root.pressKey(kbUp);
    EXPECT_EQ(boxes->sel, 2);
    root.pressKey(kbDown);
    EXPECT_EQ(boxes->sel, 0);
    // With a single column there is nothing to the right, so Right goes to the next item;
    // ClusterLayout shows it changing columns.
    root.pressKey(kbRight);
    EXPECT_EQ(boxes->sel, 1);
    root.pressKey(kbLeft);
    EXPECT_EQ(boxes->sel, 0);
    // Moving does not toggle a check box.
    EXPECT_EQ(valueOf(*boxes), 0u);
}

TEST_F(ClusterTest, MovingInRadioButtonsChoosesTheItem) {
    radios->focus();
    root.pressKey(kbDown);
    root.pressKey(kbDown);
    EXPECT_EQ(valueOf(*radios), 2u);
    // The third Down wraps from the last item to the first, and the value follows without a space
    // being typed.
    root.pressKey(kbDown);
    EXPECT_EQ(valueOf(*radios), 0u);
    EXPECT_EQ(rowOf(*radios, 0).substr(0, 5), " (\x07) ");
}

TEST_F(ClusterTest, AltAndAHotLetterFocusTheClusterAndPressTheItem) {
    root.pressKey(kbAltU);
    EXPECT_TRUE(boxes->getState(sfFocused));
    EXPECT_EQ(boxes->sel, 1);
    EXPECT_EQ(valueOf(*boxes), 0b010u);
    root.pressKey(kbAltF);
    EXPECT_TRUE(radios->getState(sfFocused));
    EXPECT_EQ(valueOf(*radios), 2u);
    // The check box's Alt-U again clears its bit.
    root.pressKey(kbAltU);
    EXPECT_EQ(valueOf(*boxes), 0u);
}

TEST_F(ClusterTest, APlainLetterPressesOnlyWhenNoFocusedControlTakesIt) {
    // The input line takes the letter as text.
    root.typeText("b");
    EXPECT_EQ(line->text(), "b");
    EXPECT_EQ(valueOf(*boxes), 0u);
    // The focused cluster takes its own letters.
    boxes->focus();
    root.typeText("b");
    EXPECT_EQ(valueOf(*boxes), 0b100u);
    // With the button focused, the letter reaches the clusters after it.
    button->focus();
    root.typeText("d");
    EXPECT_TRUE(radios->getState(sfFocused));
    EXPECT_EQ(valueOf(*radios), 1u);
}

TEST_F(ClusterTest, AClickPressesTheItemWhenReleasedOnIt) {
    // The text of "Body" on row 2 of the boxes, at (2 + 7, 2 + 2) on the root.
    root.click({9, 4});
    EXPECT_EQ(valueOf(*boxes), 0b100u);
    EXPECT_EQ(boxes->sel, 2);
    // A release on another item presses nothing.
    root.script.push_back(ScriptedRoot::mouseEvent(evMouseUp, {9, 2}));
    // The press is on "Subject" and the queued release on the row above. Neither bit 1 nor bit 0
    // changes, so the value stays 0b100.
    root.pressMouse({9, 3});
    EXPECT_EQ(valueOf(*boxes), 0b100u);
    // A click past an item's text hits no item.
    root.click({25, 3});
    EXPECT_EQ(valueOf(*boxes), 0b100u);
}

TEST_F(ClusterTest, DisabledItemsAreDimmedSkippedAndNeverPressed) {
    // The first argument is a mask of items, not an index: 0b010 disables item 1 alone, which
    // buttonState(1) then reports.
    boxes->setButtonState(0b010, false);
    EXPECT_FALSE(boxes->buttonState(1));
    EXPECT_EQ(boxes->cellAt(6, 1)->attr, disabledAttr);
    root.pressKey(kbAltU);
    EXPECT_EQ(valueOf(*boxes), 0u);
    boxes->focus();
    // Down goes from item 0 straight to item 2, passing over the disabled one.
    root.pressKey(kbDown);
    EXPECT_EQ(boxes->sel, 2);
    root.click({9, 3});
    EXPECT_EQ(valueOf(*boxes), 0u);
    boxes->setButtonState(0b010, true);
    root.pressKey(kbAltU);
    EXPECT_EQ(valueOf(*boxes), 0b010u);
}

// Items fill a column from top to bottom before the next begins. The widest text of the first
// column has 3 cells, so the second starts at 3 + 6 = 9.
TEST(ClusterLayout, ItemsBeyondTheRowsGoIntoFurtherColumns) {
    ScriptedRoot root;
    auto* boxes = root.insert(std::make_unique<TCheckBoxes>(
        TRect(0, 0, 30, 2), std::vector<std::string>{"~O~ne", "T~w~o", "~L~onger", "~F~our"}));
    // The second column starts after the widest text of the first and six cells.
    EXPECT_EQ(rowOf(*boxes, 0), " [ ] One  [ ] Longer          ");
    EXPECT_EQ(rowOf(*boxes, 1), " [ ] Two  [ ] Four            ");
    boxes->focus();
    // Right moves by a whole column, here two items, from "One" to "Longer". The cursor goes to
    // that item's mark at 9 + 2 = 11.
    root.pressKey(kbRight);
    EXPECT_EQ(boxes->sel, 2);
    EXPECT_EQ(boxes->cursor, (TPoint{11, 0}));
    // Column 14 is 9 + 5, the first letter of "Four", which is item 3 and so bit 3.
    root.click({14, 1});
    EXPECT_EQ(boxes->value, 0b1000u);
}

TEST(ClusterLayout, TheRecordIsOneWord) {
    TRadioButtons radios(TRect(0, 0, 10, 2), {"~A~", "~B~"});
    EXPECT_EQ(radios.dataSize(), sizeof(std::uint32_t));
}

} // namespace
