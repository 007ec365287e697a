#include "tv/input_line.h"

#include "control_harness.h"
#include "tests/support/app_harness.h"
#include "tv/desktop.h"
#include "tv/dialog.h"
#include "tv/keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class InputLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        other = root.insert(std::make_unique<TInputLine>(TRect(0, 2, 10, 3), 20));
        line = root.insert(std::make_unique<TInputLine>(TRect(0, 0, 10, 1), 11));
    }
    // The text as drawn, without the first column.
    std::string shown() const { return rowOf(*line, 0); }

    ScriptedRoot root;
    TInputLine* other = nullptr;
    TInputLine* line = nullptr;
};

TEST_F(InputLineTest, TypingInsertsAtTheCursor) {
    root.typeText("mail");
    EXPECT_EQ(line->text(), "mail");
    EXPECT_EQ(line->curPos, 4);
    root.pressKey(kbHome);
    root.typeText("e-");
    EXPECT_EQ(line->text(), "e-mail");
    EXPECT_EQ(shown(), " e-mail   ");
}

TEST_F(InputLineTest, ALengthOfElevenHoldsTenCharactersAndDropsTheRest) {
    root.typeText("0123456789abc");
    EXPECT_EQ(line->text(), "0123456789");
    EXPECT_EQ(line->capacity(), 10);
    line->setText("far too long for the field");
    EXPECT_EQ(line->text(), "far too lo");
}

TEST_F(InputLineTest, EnteringSelectsAllAndTypingReplacesIt) {
    line->setText("*.ELM");
    other->focus();
    line->focus();
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 5);
    EXPECT_EQ(line->curPos, 5);
    // Colour 3 marks the selection, from the second column.
    EXPECT_EQ(line->cellAt(1, 0)->attr, 0x14);
    EXPECT_EQ(line->cellAt(5, 0)->attr, 0x14);
    EXPECT_EQ(line->cellAt(6, 0)->attr, 0x13);
    root.typeText("x");
    EXPECT_EQ(line->text(), "x");
}

TEST_F(InputLineTest, LeavingClearsTheSelectionAndGoesBackToTheStart) {
    line->setText("0123456789");
    line->selectAll(true);
    EXPECT_EQ(line->firstPos, 2);
    other->focus();
    EXPECT_EQ(line->selStart, line->selEnd);
    EXPECT_EQ(line->firstPos, 0);
    EXPECT_EQ(line->curPos, 0);
}

TEST_F(InputLineTest, MovingWithoutShiftCancelsTheSelection) {
    line->setText("abc");
    line->selectAll(true);
    root.pressKey(kbLeft);
    EXPECT_EQ(line->selStart, line->selEnd);
    EXPECT_EQ(line->curPos, 2);
    root.typeText("X");
    EXPECT_EQ(line->text(), "abXc");
}

TEST_F(InputLineTest, ShiftExtendsTheSelection) {
    root.typeText("abcdef");
    root.pressKey(kbLeft, kbShift);
    root.pressKey(kbLeft, kbShift);
    EXPECT_EQ(line->selStart, 4);
    EXPECT_EQ(line->selEnd, 6);
    root.pressKey(kbHome, kbShift);
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 6);
    root.pressKey(kbRight, kbShift);
    EXPECT_EQ(line->selStart, 1);
    EXPECT_EQ(line->selEnd, 6);
    root.pressKey(kbDel);
    EXPECT_EQ(line->text(), "a");
}

TEST_F(InputLineTest, CursorKeysAndTheirWordStarTwins) {
    root.typeText("abcd");
    root.pressKey(kbLeft);
    EXPECT_EQ(line->curPos, 3);
    root.pressKey(kbCtrlS);
    EXPECT_EQ(line->curPos, 2);
    root.pressKey(kbRight);
    root.pressKey(kbCtrlD);
    EXPECT_EQ(line->curPos, 4);
    root.pressKey(kbRight);
    EXPECT_EQ(line->curPos, 4);
    root.pressKey(kbCtrlA);
    EXPECT_EQ(line->curPos, 0);
    root.pressKey(kbLeft);
    EXPECT_EQ(line->curPos, 0);
    root.pressKey(kbCtrlF);
    EXPECT_EQ(line->curPos, 4);
    root.pressKey(kbHome);
    root.pressKey(kbEnd);
    EXPECT_EQ(line->curPos, 4);
}

TEST_F(InputLineTest, BackspaceAndDeleteRemoveOneCharacter) {
    root.typeText("abcd");
    root.pressKey(kbBack);
    EXPECT_EQ(line->text(), "abc");
    root.pressKey(kbHome);
    root.pressKey(kbBack);
    EXPECT_EQ(line->text(), "abc");
    root.pressKey(kbDel);
    EXPECT_EQ(line->text(), "bc");
    root.pressKey(kbCtrlG);
    EXPECT_EQ(line->text(), "c");
    root.pressKey(kbEnd);
    root.pressKey(kbDel);
    EXPECT_EQ(line->text(), "c");
    root.pressKey(kbCtrlH);
    EXPECT_EQ(line->text(), "");
}

TEST_F(InputLineTest, BackspaceTakesTheCharacterBeforeTheCursorEvenWithASelection) {
    line->setText("abc");
    line->selectAll(true);
    root.pressKey(kbBack);
    EXPECT_EQ(line->text(), "ab");
    EXPECT_EQ(line->selStart, line->selEnd);
}

TEST_F(InputLineTest, InsSwitchesToOverwriting) {
    root.typeText("abcd");
    root.pressKey(kbHome);
    root.pressKey(kbIns);
    EXPECT_TRUE(line->getState(sfCursorIns));
    root.typeText("XY");
    EXPECT_EQ(line->text(), "XYcd");
    root.pressKey(kbEnd);
    root.typeText("Z");
    EXPECT_EQ(line->text(), "XYcdZ");
    root.pressKey(kbCtrlV);
    EXPECT_FALSE(line->getState(sfCursorIns));
    root.pressKey(kbHome);
    root.typeText("-");
    EXPECT_EQ(line->text(), "-XYcdZ");
}

TEST_F(InputLineTest, OverwritingAFullLineStillReplaces) {
    root.typeText("0123456789");
    root.pressKey(kbIns);
    root.pressKey(kbHome);
    root.typeText("ab");
    EXPECT_EQ(line->text(), "ab23456789");
}

TEST_F(InputLineTest, CtrlYClearsTheLine) {
    root.typeText("abcd");
    root.pressKey(kbCtrlY);
    EXPECT_EQ(line->text(), "");
    EXPECT_EQ(line->curPos, 0);
}

TEST_F(InputLineTest, LongTextScrollsAndShowsArrowsOnTheHiddenSides) {
    root.typeText("0123456789");
    // Ten columns: one in front, eight of text, one for the arrow.
    EXPECT_EQ(line->firstPos, 2);
    EXPECT_EQ(shown(), "\x11"
                       "23456789 ");
    EXPECT_EQ(line->cellAt(0, 0)->attr, 0x15);
    root.pressKey(kbHome);
    EXPECT_EQ(line->firstPos, 0);
    EXPECT_EQ(shown(), " 01234567\x10");
    EXPECT_EQ(line->cellAt(9, 0)->attr, 0x15);
}

TEST_F(InputLineTest, EnterTabAndEscPassThrough) {
    for (std::uint16_t key : {kbEnter, kbTab, kbEsc, kbUp, kbAltX}) {
        TEvent e = ScriptedRoot::keyEvent(key);
        line->handleEvent(e);
        EXPECT_EQ(e.what, evKeyDown) << key;
    }
    EXPECT_EQ(line->text(), "");
}

TEST_F(InputLineTest, AnUnselectedLineTakesNoKeys) {
    other->focus();
    TEvent e = ScriptedRoot::keyEvent('a');
    line->handleEvent(e);
    EXPECT_EQ(line->text(), "");
    EXPECT_EQ(e.what, evKeyDown);
}

TEST_F(InputLineTest, AClickPlacesTheCursorAndADragSelects) {
    line->setText("abcdef");
    root.click({3, 0});
    EXPECT_EQ(line->curPos, 2);
    EXPECT_EQ(line->selStart, line->selEnd);
    root.script = {ScriptedRoot::mouseEvent(evMouseMove, {5, 0}),
                   ScriptedRoot::mouseEvent(evMouseUp, {5, 0})};
    root.pressMouse({2, 0});
    EXPECT_EQ(line->selStart, 1);
    EXPECT_EQ(line->selEnd, 4);
    EXPECT_EQ(line->curPos, 4);
}

TEST_F(InputLineTest, ADoubleClickSelectsAll) {
    line->setText("abcdef");
    root.click({3, 0}, meDoubleClick);
    EXPECT_EQ(line->selStart, 0);
    EXPECT_EQ(line->selEnd, 6);
}

TEST_F(InputLineTest, AClickOnAnArrowScrolls) {
    line->setText("0123456789");
    ASSERT_EQ(line->firstPos, 0);
    root.click({9, 0});
    EXPECT_EQ(line->firstPos, 1);
    root.click({0, 0});
    EXPECT_EQ(line->firstPos, 0);
}

TEST_F(InputLineTest, DataGoesInAndOutAsAZeroTerminatedRecord) {
    EXPECT_EQ(line->dataSize(), 11u);
    char record[11];
    std::strcpy(record, "0123456789");
    line->setData(record);
    EXPECT_EQ(line->text(), "0123456789");
    root.pressKey(kbBack);
    char out[11];
    std::memset(out, 'x', sizeof out);
    line->getData(out);
    EXPECT_STREQ(out, "012345678");
}

TEST(InputLineOnScreenTest, TheCursorFollowsTheTextAndTurnsIntoABlockForOverwriting) {
    TestApp app;
    TDialog dialog(TRect(0, 0, 30, 6), "d");
    dialog.insert(std::make_unique<TInputLine>(TRect(2, 2, 20, 3), 20));
    dialog.selectNext(false);
    // When the script runs dry the program has gone idle and shown the cursor.
    app.screen.pushText("ab");
    EXPECT_THROW(TProgram::deskTop->execView(&dialog), MemoryPlatform::ScriptExhausted);
    // The desktop starts on row 1; the line's text starts one column into it.
    EXPECT_EQ(app.screen.cursorPosition(), (TPoint{5, 3}));
    EXPECT_TRUE(app.screen.cursorVisible());
    EXPECT_FALSE(app.screen.cursorBlock());
    app.screen.pushKey(kbIns);
    EXPECT_THROW(TProgram::deskTop->execView(&dialog), MemoryPlatform::ScriptExhausted);
    EXPECT_TRUE(app.screen.cursorBlock());
    app.screen.pushKey(kbEsc);
    EXPECT_EQ(TProgram::deskTop->execView(&dialog), cmCancel);
}

} // namespace

namespace {

// A line of ten columns whose buffer holds five bytes.
class Utf8InputLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        line = root.insert(std::make_unique<TInputLine>(TRect(0, 0, 10, 1), 6));
    }

    ScriptedRoot root;
    TInputLine* line = nullptr;
};

TEST_F(Utf8InputLineTest, TypedCharactersAreKeptInUtf8AndOneThatDoesNotFitWholeIsDropped) {
    root.typeText("øé日");
    // ø and é take two bytes each: the three of 日 do not fit in the one left.
    EXPECT_EQ(line->text(), "\xC3\xB8\xC3\xA9");
    EXPECT_EQ(line->curPos, 4);
    EXPECT_EQ(textOf(*line, 0), " øé       ");
    root.typeText("x");
    EXPECT_EQ(line->text(), "øéx");
    root.typeText("y");
    EXPECT_EQ(line->text(), "øéx");

    root.pressKey(kbBack);
    root.pressKey(kbBack);
    EXPECT_EQ(line->text(), "ø");
    EXPECT_EQ(line->curPos, 2);
    root.typeText("日");
    EXPECT_EQ(line->text(), "ø日");
    EXPECT_EQ(line->curPos, 5);
    EXPECT_EQ(textOf(*line, 0), " ø日      ");
    EXPECT_TRUE(line->cellAt(2, 0)->wide);
    EXPECT_EQ(line->cellAt(3, 0)->ch, TScreenCell::rightHalf);

    root.pressKey(kbHome);
    root.pressKey(kbDel);
    EXPECT_EQ(line->text(), "日");
    EXPECT_EQ(line->curPos, 0);
    root.pressKey(kbDel);
    EXPECT_EQ(line->text(), "");
    root.typeText("é");
    root.pressKey(kbBack);
    EXPECT_EQ(line->text(), "");
    EXPECT_EQ(line->curPos, 0);
}

TEST_F(Utf8InputLineTest, OverwritingReplacesTheWholeCharacterUnderTheCursor) {
    line->setText("日é"); // all five bytes taken
    root.pressKey(kbHome);
    root.pressKey(kbIns);
    root.typeText("a");
    EXPECT_EQ(line->text(), "aé");
    // 日 over é: three bytes for two, four in all.
    root.typeText("日");
    EXPECT_EQ(line->text(), "a日");
    EXPECT_EQ(line->curPos, 4);
    // ø over a: two bytes for one, five in all.
    root.pressKey(kbHome);
    root.typeText("ø");
    EXPECT_EQ(line->text(), "ø日");
    // 日 over ø would make six: nothing changes.
    root.pressKey(kbHome);
    root.typeText("日");
    EXPECT_EQ(line->text(), "ø日");
    EXPECT_EQ(line->curPos, 0);
}

TEST_F(Utf8InputLineTest, TheCursorMovesOverWholeCharactersAndCountsCells) {
    TestApp app;
    TDialog dialog(TRect(0, 0, 30, 6), "d");
    auto* field = dialog.insert(std::make_unique<TInputLine>(TRect(2, 2, 20, 3), 6));
    dialog.selectNext(false);
    std::string shown;
    // The line starts at column 2 of the screen and row 3, its text one column further; the
    // cursor is after ø and the two cells of 日. (When the script runs dry the program has
    // gone idle and shown the cursor.)
    app.screen.pushText("ø日");
    app.screen.pushAction([&] { shown = app.screen.rowText(3, 2, 6); });
    EXPECT_THROW(TProgram::deskTop->execView(&dialog), MemoryPlatform::ScriptExhausted);
    EXPECT_EQ(shown, " ø日  ");
    EXPECT_EQ(app.screen.cursorPosition(), (TPoint{6, 3}));
    // Entering again selects all; Left ends the selection one character before the end.
    app.screen.pushKey(kbLeft);
    EXPECT_THROW(TProgram::deskTop->execView(&dialog), MemoryPlatform::ScriptExhausted);
    EXPECT_EQ(field->curPos, 2);
    EXPECT_EQ(app.screen.cursorPosition(), (TPoint{4, 3}));
    app.screen.pushKey(kbHome);
    app.screen.pushKey(kbRight, kbShift);
    app.screen.pushAction([&] {
        EXPECT_EQ(field->selStart, 0);
        EXPECT_EQ(field->selEnd, 2);
    });
    app.screen.pushKey(kbEsc);
    EXPECT_EQ(TProgram::deskTop->execView(&dialog), cmCancel);
}

TEST_F(Utf8InputLineTest, SelectionAndClicksFollowTheCells) {
    line->setText("a日b");
    line->selectAll(true);
    for (int x = 1; x <= 4; ++x) {
        EXPECT_EQ(line->cellAt(x, 0)->attr, 0x14) << x;
    }
    EXPECT_EQ(line->cellAt(5, 0)->attr, 0x13);
    // Either half of 日 puts the cursor before it; the cell after it, after it.
    for (auto [x, pos] : {std::pair{2, 1}, {3, 1}, {4, 4}, {5, 5}, {8, 5}}) {
        root.click({x, 0});
        EXPECT_EQ(line->curPos, pos) << x;
    }
}

TEST_F(Utf8InputLineTest, AWideCharacterAtTheRightEdgeLeavesABlankBeforeTheArrow) {
    TInputLine* wide = root.insert(std::make_unique<TInputLine>(TRect(0, 2, 10, 3), 20));
    root.typeText("abcdefg日");
    EXPECT_EQ(wide->firstPos, 1); // eight cells of text fit between the arrows
    EXPECT_EQ(textOf(*wide, 0), "◄bcdefg日 ");
    root.pressKey(kbHome);
    EXPECT_EQ(textOf(*wide, 0), " abcdefg ►");
    root.pressKey(kbEnd);
    root.pressKey(kbLeft);
    EXPECT_EQ(wide->curPos, 7);
    EXPECT_EQ(textOf(*wide, 0), "◄bcdefg日 ");
}

TEST_F(Utf8InputLineTest, TheMouseScrollsAndSelectsByWholeCharacters) {
    TInputLine* wide = root.insert(std::make_unique<TInputLine>(TRect(0, 2, 10, 3), 20));
    root.typeText("日本語日本語"); // 18 bytes in 12 cells; eight cells show between the arrows
    ASSERT_EQ(wide->firstPos, 6);
    // Each arrow scrolls by one character; the cursor stays in view, after the last shown.
    root.click({0, 2});
    EXPECT_EQ(wide->firstPos, 3);
    EXPECT_EQ(wide->curPos, 15);
    EXPECT_EQ(textOf(*wide, 0), "◄本語日本►");
    root.click({9, 2});
    EXPECT_EQ(wide->firstPos, 6);

    // From 日 (before byte 9) out on the left: a repeat scrolls back one character and takes
    // the cursor there, a move then selects up to the one before it.
    root.script = {ScriptedRoot::mouseEvent(evMouseAuto, {0, 2}),
                   ScriptedRoot::mouseEvent(evMouseMove, {0, 2}),
                   ScriptedRoot::mouseEvent(evMouseUp, {0, 2})};
    root.pressMouse({4, 2});
    EXPECT_EQ(wide->selStart, 0);
    EXPECT_EQ(wide->selEnd, 9);
    EXPECT_EQ(wide->firstPos, 0);

    // From the start out on the right: a repeat takes the cursor past the character at the
    // edge, and the text scrolls to show it.
    root.script = {ScriptedRoot::mouseEvent(evMouseAuto, {9, 2}),
                   ScriptedRoot::mouseEvent(evMouseUp, {9, 2})};
    root.pressMouse({2, 2});
    EXPECT_EQ(wide->selStart, 0);
    EXPECT_EQ(wide->selEnd, 15);
    EXPECT_EQ(wide->firstPos, 3);
}

TEST_F(Utf8InputLineTest, ControlsAndCharactersThatAreNotPrintableAreNotTyped) {
    for (char32_t c :
         {char32_t{0x85}, char32_t{0x202E}, char32_t{0x200B}, char32_t{0x0301}, char32_t{0x0378}}) {
        TEvent e = ScriptedRoot::characterEvent(c);
        line->handleEvent(e);
        EXPECT_EQ(e.what, evKeyDown) << static_cast<unsigned>(c);
    }
    EXPECT_EQ(line->text(), "");
}

TEST_F(Utf8InputLineTest, ACharacterWithAltIsNoTypingAndPassesOn) {
    // Alt with a punctuation key arrives as its character with the Alt state (ESC .).
    TEvent altDot = ScriptedRoot::keyEvent('.', kbAltShift);
    TEvent altE = ScriptedRoot::characterEvent(U'é');
    altE.keyDown.controlKeyState = kbAltShift;
    for (TEvent e : {altDot, altE}) {
        line->handleEvent(e);
        EXPECT_EQ(e.what, evKeyDown) << static_cast<unsigned>(e.keyDown.character);
    }
    EXPECT_EQ(line->text(), "");
}

TEST_F(Utf8InputLineTest, ATextSetTooLongIsCutAfterAWholeCharacter) {
    line->setText("ab日本");
    EXPECT_EQ(line->text(), "ab日");
    line->setText("abcd日");
    EXPECT_EQ(line->text(), "abcd");
}

} // namespace
