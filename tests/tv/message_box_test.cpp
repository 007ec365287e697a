/*
 * Tests message boxes: their layout, titles and placement, and the command that each way of
 * closing them returns. messageBox returns only after the box is closed, so keys, clicks and
 * snapshots are queued before the call, with the closing input last. Snapshots copy screen rows
 * while the box is up, and the checks on them come after it has gone.
 */
#include "tests/support/app_harness.h"

#include "tv/keys.h"
#include "tv/message_box.h"

#include <gtest/gtest.h>

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    TestApp app{80, 25};
    MemoryPlatform& screen = app.screen;
    // Each snapshot appends nine strings, so index 0 is the top frame and index 8 the bottom one
    // as long as only one has been taken.
    std::vector<std::string> seen;

    // Keeps the box's rows (screen rows 7 to 15, columns 20 to 59) as they are when the
    // script reaches this point.
    void snapshot() {
        // The rows follow from a box of 40 by 9 on a desktop of 80 by 23: (80 - 40) / 2 = 20 and
        // (23 - 9) / 2 = 7, which is used as the screen row as it stands.
        screen.pushAction([this] {
            app.flushScreen();
            for (int y = 7; y <= 15; ++y) {
                seen.push_back(screen.rowText(y, 20, 40));
            }
        });
    }
};

TEST_F(MessageBoxTest, ConfirmationBoxLayout) {
    snapshot();
    std::vector<std::string> buttons;
    screen.pushAction([&] {
        // Box columns 3, 15 and 27 plus the box's left edge at 20. Only eight of the ten columns
        // are compared later, leaving out each button's right end.
        for (int x : {23, 35, 47}) {
            buttons.push_back(screen.rowText(13, x, 10));
        }
    });
    screen.pushKey(kbEsc);
    messageBox("Do you like it?", mfConfirmation | mfYesNoCancel);
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen[0], "╔═[■]══════════ Confirm ═══════════════╗");
    EXPECT_EQ(seen[1], "║                                      ║");
    EXPECT_EQ(seen[2], "║            Do you like it?           ║");
    EXPECT_EQ(seen[8], "╚══════════════════════════════════════╝");
    // Buttons of 10 columns, two apart, centred as a group: Yes at 3, No at 15, Cancel at 27.
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].substr(0, 8), "   Yes  ");
    EXPECT_EQ(buttons[1].substr(0, 8), "    No  ");
    EXPECT_EQ(buttons[2].substr(0, 8), "  Cancel");
}

TEST_F(MessageBoxTest, TitlesOfTheKinds) {
    struct Case {
        std::uint16_t kind;
        const char* title;
    };
    for (Case c : {Case{mfWarning, " Warning "}, Case{mfError, " Error "},
                   Case{mfInformation, " Information "}, Case{mfConfirmation, " Confirm "}}) {
        // Snapshots append, so without this the second round would find 18 rows and check the
        // first title again.
        seen.clear();
        snapshot();
        screen.pushKey(kbEsc);
        messageBox("x", c.kind | mfOKButton);
        ASSERT_EQ(seen.size(), 9u);
        EXPECT_NE(seen[0].find(c.title), std::string::npos) << c.title;
    }
}

TEST_F(MessageBoxTest, EnterPressesTheLeftmostButton) {
    screen.pushKey(kbEnter);
    EXPECT_EQ(messageBox("?", mfConfirmation | mfYesNoCancel), cmYes);
    screen.pushKey(kbEnter);
    EXPECT_EQ(messageBox("?", mfError | mfOKCancel), cmOK);
}

TEST_F(MessageBoxTest, EnterPressesNoWhenNoIsTheDefault) {
    screen.pushKey(kbEnter);
    EXPECT_EQ(messageBox("?", mfConfirmation | mfYesButton | mfNoButton | mfDefaultNo), cmNo);
    // Tab from No goes on to the next button, Yes is still there to choose.
    screen.pushKey(kbShiftTab);
    screen.pushKey(kbEnter);
    EXPECT_EQ(messageBox("?", mfConfirmation | mfYesButton | mfNoButton | mfDefaultNo), cmYes);
    // The default only decides what Enter presses; the hot letter still picks Yes while No has the
    // focus.
    screen.pushKey('y');
    EXPECT_EQ(messageBox("?", mfConfirmation | mfYesButton | mfNoButton | mfDefaultNo), cmYes);
}

TEST_F(MessageBoxTest, EscGivesCancelEvenWithoutACancelButton) {
    screen.pushKey(kbEsc);
    EXPECT_EQ(messageBox("?", mfInformation | mfYesButton), cmCancel);
}

TEST_F(MessageBoxTest, HotLettersWorkWithAndWithoutAlt) {
    screen.pushKey('n');
    EXPECT_EQ(messageBox("?", mfConfirmation | mfYesButton | mfNoButton), cmNo);
    screen.pushKey(kbAltY);
    EXPECT_EQ(messageBox("?", mfConfirmation | mfYesButton | mfNoButton), cmYes);
    // The hot letter of OK is its K, not its O.
    screen.pushKey('k');
    EXPECT_EQ(messageBox("?", mfWarning | mfOKCancel), cmOK);
}

TEST_F(MessageBoxTest, TabMovesToTheNextButton) {
    screen.pushKey(kbTab);
    screen.pushKey(kbEnter);
    EXPECT_EQ(messageBox("?", mfConfirmation | mfYesNoCancel), cmNo);
}

TEST_F(MessageBoxTest, CloseIconGivesCancel) {
    // The top frame starts with ╔═[■], which puts the icon's centre at box column 3, on the box's
    // first row.
    screen.pushClick({20 + 3, 7});
    EXPECT_EQ(messageBox("?", mfError | mfOKButton), cmCancel);
}

TEST_F(MessageBoxTest, LongTextMakesTheBoxTaller) {
    std::string text(120, 'a');
    // Puts a blank after every ten letters so that the text can be broken between words; its
    // length stays 120.
    for (std::size_t i = 10; i < text.size(); i += 11) {
        text[i] = ' ';
    }
    int top = -1;
    int bottom = -1;
    // The height is not known to the fixture's snapshot here, so this looks down column 20, the
    // box's left edge, for its two corners.
    screen.pushAction([&] {
        app.flushScreen();
        for (int y = 0; y < 25; ++y) {
            std::string left = screen.rowText(y, 20, 1);
            if (left == "╔") {
                top = y;
            }
            if (left == "╚") {
                bottom = y;
            }
        }
    });
    screen.pushKey(kbEsc);
    messageBox(text, mfError | mfOKButton);
    // 120 / 33 + 7 = 10 rows, centred on the desktop's 23 rows: from row 6.
    EXPECT_EQ(top, 6);
    // Ten rows from row 6 end at 6 + 10 - 1 = 15.
    EXPECT_EQ(bottom, 15);
}

TEST_F(MessageBoxTest, BoxGoesAwayAndTheScreenIsRestored) {
    app.flushScreen();
    std::string before = screen.rowText(10);
    screen.pushKey(kbEsc);
    messageBox("?", mfError | mfOKButton);
    app.flushScreen();
    EXPECT_EQ(screen.rowText(10), before);
}

TEST_F(MessageBoxTest, EveryLineOfTheTextIsCentred) {
    snapshot();
    screen.pushKey(kbEsc);
    messageBox("Wrenquill\ncompiled on\nDec 22 2026", mfInformation | mfYesButton);
    ASSERT_EQ(seen.size(), 9u);
    // The text runs in columns 3 to 37 of the box, 35 columns wide.
    EXPECT_EQ(seen[2], "║" + std::string(15, ' ') + "Wrenquill" + std::string(14, ' ') + "║");
    EXPECT_EQ(seen[3], "║" + std::string(14, ' ') + "compiled on" + std::string(13, ' ') + "║");
    EXPECT_EQ(seen[4], "║" + std::string(14, ' ') + "Dec 22 2026" + std::string(13, ' ') + "║");
}

TEST_F(MessageBoxTest, TextOfThreeFullLinesKeepsTheUsualHeight) {
    snapshot();
    screen.pushKey(kbEsc);
    // Exactly 3 x 33 cells. The sum used for the longer text would give 99 / 33 + 7 = 10 rows, but
    // at this length the box still has nine.
    messageBox(std::string(99, 'a'), mfError | mfOKButton);
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_TRUE(seen[0].starts_with("╔═[■]")) << seen[0];
    EXPECT_TRUE(seen[8].starts_with("╚═══")) << seen[8];
}

TEST_F(MessageBoxTest, TheLengthThatMakesTheBoxTallerCountsCells) {
    // Ninety-nine cells in 198 bytes: still three lines.
    std::string text;
    for (int i = 0; i < 99; ++i) {
        // One character of two bytes and one cell. Counted in bytes, 198 / 33 + 7 would make the
        // box 13 rows high.
        text += "\xC3\xA9";
    }
    snapshot();
    screen.pushKey(kbEsc);
    messageBox(text, mfError | mfOKButton);
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_TRUE(seen[0].starts_with("╔═[■]")) << seen[0];
    EXPECT_TRUE(seen[8].starts_with("╚═══")) << seen[8];
}

TEST_F(MessageBoxTest, AltF3InsideTheBoxGivesCancel) {
    screen.pushKey(kbAltF3);
    EXPECT_EQ(messageBox("?", mfConfirmation | mfYesButton | mfNoButton), cmCancel);
}

TEST(MessageBoxPlacement, CentredOnTheDesktopOfAnySizeOneRowAboveItsMiddle) {
    TestApp app(100, 30);
    int top = -1;
    int left = -1;
    app.screen.pushAction([&] {
        app.flushScreen();
        // The break leaves the inner loop and the test on top ends the outer one, so the first
        // corner found is kept.
        for (int y = 0; y < 30 && top < 0; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (app.screen.rowText(y, x, 1) == "╔") {
                    top = y;
                    left = x;
                    break;
                }
            }
        }
    });
    app.screen.pushKey(kbEsc);
    messageBox("?", mfWarning | mfOKButton);
    // The desktop is 100 x 28: (100 - 40) / 2 = 30 and (28 - 9) / 2 = 9.
    EXPECT_EQ(left, 30);
    EXPECT_EQ(top, 9);
}

} // namespace
