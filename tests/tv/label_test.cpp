/*
 * Checks how a label draws, lights up and hands the focus to the control it is linked to. The
 * fixture builds a small form of two labelled input lines and a button. The tests send keys and
 * clicks to the root, then read focus states, text and cell colours. The button serves as a
 * focused control that leaves plain letters unused.
 */
#include "tv/label.h"

#include "control_harness.h"
#include "tv/button.h"
#include "tv/input_line.h"
#include "tv/keys.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LabelTest : public ::testing::Test {
protected:
    // An input line goes in before its label, because the label takes the pointer to its link when
    // it is built.
    void SetUp() override {
        to = root.insert(std::make_unique<TInputLine>(TRect(10, 2, 30, 3), 58));
        toLabel = root.insert(std::make_unique<TLabel>(TRect(1, 2, 10, 3), "~T~o:", to));
        subject = root.insert(std::make_unique<TInputLine>(TRect(10, 4, 30, 5), 60));
        subjectLabel =
            root.insert(std::make_unique<TLabel>(TRect(1, 4, 10, 5), "~S~ubject:", subject));
        button =
            root.insert(std::make_unique<TButton>(TRect(20, 7, 30, 9), "~O~K", cmOK, bfDefault));
    }

    ScriptedRoot root;
    TInputLine* to = nullptr;
    TLabel* toLabel = nullptr;
    TInputLine* subject = nullptr;
    TLabel* subjectLabel = nullptr;
    TButton* button = nullptr;
};

TEST_F(LabelTest, DrawsItsTextFromTheSecondColumnWithTheHotLetterMarked) {
    EXPECT_EQ(rowOf(*toLabel, 0), " To:     ");
    // Colours 1 normal and 3 hot letter: the dialog's 7 and 9.
    EXPECT_EQ(toLabel->cellAt(1, 0)->attr, 0x09);
    EXPECT_EQ(toLabel->cellAt(2, 0)->attr, 0x07);
}

TEST_F(LabelTest, AltAndTheHotLetterFocusTheLinkedControl) {
    root.pressKey(kbAltS);
    EXPECT_TRUE(subject->getState(sfFocused));
    root.pressKey(kbAltT);
    EXPECT_TRUE(to->getState(sfFocused));
}

// The input line uses up the typed s, so the label does not act on it. The button has no use for
// the letter, and the same key then works through the label.
TEST_F(LabelTest, ThePlainLetterWorksOnlyWhenTheFocusedControlLeavesIt) {
    to->focus();
    root.typeText("s");
    EXPECT_EQ(to->text(), "s");
    EXPECT_TRUE(to->getState(sfFocused));
    button->focus();
    root.typeText("s");
    EXPECT_TRUE(subject->getState(sfFocused));
}

TEST_F(LabelTest, AClickOnTheLabelFocusesTheLink) {
    to->focus();
    // Row 4, column 3 lies in the subject label, which covers columns 1 to 9.
    root.click({3, 4});
    EXPECT_TRUE(subject->getState(sfFocused));
}

TEST_F(LabelTest, TheLabelIsLitWhileItsControlHasTheFocus) {
    to->focus();
    EXPECT_TRUE(toLabel->light);
    EXPECT_FALSE(subjectLabel->light);
    // Colours 2 lit and 4 its hot letter: the dialog's 8 and 9.
    EXPECT_EQ(toLabel->cellAt(2, 0)->attr, 0x08);
    subject->focus();
    EXPECT_FALSE(toLabel->light);
    EXPECT_TRUE(subjectLabel->light);
    EXPECT_EQ(toLabel->cellAt(2, 0)->attr, 0x07);
}

TEST_F(LabelTest, ADisabledControlIsNotFocusedThroughItsLabel) {
    to->focus();
    subject->setState(sfDisabled, true);
    root.pressKey(kbAltS);
    EXPECT_TRUE(to->getState(sfFocused));
}

} // namespace

namespace {

// A line that shows the end of a long text: focused by its label and typed into, it shows
// what was typed from its first column.
TEST_F(LabelTest, TypingAfterAltLetterFocusShowsTheFirstTypedCharacter) {
    subject->setText("a subject far longer than the twenty columns of the line");
    to->focus();
    root.pressKey(kbAltS);
    ASSERT_TRUE(subject->getState(sfFocused));
    // Focusing has scrolled the 56 characters towards their end, so there is an offset that typing
    // must bring back.
    ASSERT_GT(subject->firstPos, 0);
    // The first letter replaces the whole text; the two after it are appended.
    root.typeText("N");
    EXPECT_EQ(subject->text(), "N");
    EXPECT_EQ(textOf(*subject, 0), " N" + std::string(18, ' '));
    root.typeText("ew");
    EXPECT_EQ(textOf(*subject, 0), " New" + std::string(16, ' '));
}

} // namespace
