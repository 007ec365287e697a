// The overview window: its list of messages, its colours, its keys and the mouse.

#include "mailbox_fixture.h"

#include "tv/keys.h"

#include <gtest/gtest.h>

namespace {

using namespace views_test;

// The dialog's list colours: black on cyan, the focused line white on green, the focus of an
// inactive list yellow on cyan.
constexpr std::uint8_t listColor = 0x30;
constexpr std::uint8_t focusedColor = 0x2F;
constexpr std::uint8_t selectedColor = 0x3E;

// Screen row of list line i: the window covers screen rows 1 to 7.
std::string listRow(const MailApp& m, int line) {
    return m.screen->rowText(2 + line, 1, 78);
}

TEST(OverviewWindowTest, OneLinePerMessage) {
    OpenedMailbox o;
    // Drawn from the list's second column, cut at its right edge.
    EXPECT_EQ(listRow(o.m, 0), " PE│ann@x.or│Ann Smith <ann@x.org│Alpha" + std::string(39, ' '));
    EXPECT_EQ(listRow(o.m, 1), "   │        │                    │" + std::string(44, ' '));
    EXPECT_EQ(listRow(o.m, 2), "   │bob@y.or│Bob <bob@y.org>     │Beta" + std::string(40, ' '));
    EXPECT_EQ(listRow(o.m, 3), std::string(78, ' '));
}

TEST(OverviewWindowTest, OnAWideScreenTheSubjectTakesTheRestAndADateEndsTheLine) {
    // 130 columns: the list is 128 wide and shows 127 cells after its blank first column:
    // 33 fixed, 82 of subject, the line and 11 of date.
    OpenedMailbox o(threeMessages(), 130, 25);
    const std::string fixedAnn = " PE│ann@x.or│Ann Smith <ann@x.org│";
    EXPECT_EQ(o.m.screen->rowText(2, 1, 128),
              fixedAnn + "Alpha" + std::string(77, ' ') + "│03 Jan 2005");
    EXPECT_EQ(o.m.screen->rowText(3, 1, 128), "   │        │                    │" +
                                                  std::string(82, ' ') + "│" +
                                                  std::string(11, ' '));
    // 90 columns: 87 cells, 54 of them for the subject, and no date.
    OpenedMailbox narrow(threeMessages(), 90, 25);
    EXPECT_EQ(narrow.m.screen->rowText(2, 1, 88), fixedAnn + "Alpha" + std::string(49, ' '));
}

TEST(OverviewWindowTest, TheDialogColours) {
    OpenedMailbox o;
    // The message window is in front: the list is inactive, its focus in the selected colour.
    EXPECT_EQ(o.m.screen->attrAt(10, 2), selectedColor);
    EXPECT_EQ(o.m.screen->attrAt(10, 3), listColor);
    // The gray dialog's passive frame.
    EXPECT_EQ(o.m.screen->attrAt(0, 1), 0x70);
    o.m.keys({kbF6});
    EXPECT_EQ(o.m.screen->attrAt(10, 2), focusedColor);
    EXPECT_EQ(o.m.screen->attrAt(10, 3), listColor);
    // Active: white on gray, with its scroll bar on the right edge.
    EXPECT_EQ(o.m.screen->attrAt(0, 1), 0x7F);
    EXPECT_EQ(o.m.screen->rowText(2, 79, 1), "▲");
}

TEST(OverviewWindowTest, MovingTheFocusTakesTheOtherWindowsAlong) {
    OpenedMailbox o;
    o.m.keys({kbF6, kbDown});
    EXPECT_EQ(o.overview()->selector->focused, 1);
    EXPECT_EQ(o.message()->body->current, 1);
    EXPECT_EQ(o.message()->headerStrip->current, 1);
    EXPECT_EQ(o.m.screen->rowText(9, 1, 12), "Message: 2/3");
    o.m.keys({kbEnd});
    EXPECT_EQ(o.message()->body->current, 2);
    o.m.keys({kbHome});
    EXPECT_EQ(o.message()->body->current, 0);
    o.m.keys({kbCtrlPgDn});
    EXPECT_EQ(o.message()->body->current, 2);
    EXPECT_EQ(o.recorder->notices, (std::vector<std::int32_t>{1, 2, 0, 2}));
}

TEST(OverviewWindowTest, ANoticeMovesTheFocusWithoutANoticeBack) {
    OpenedMailbox o;
    o.m.keys({kbCtrlRight, kbCtrlRight});
    EXPECT_EQ(o.overview()->selector->focused, 2);
    // Only the message window's two notices went round.
    EXPECT_EQ(o.recorder->notices, (std::vector<std::int32_t>{1, 2}));
}

TEST(OverviewWindowTest, ANoticeScrollsTheListToTheMessage) {
    OpenedMailbox o(mail_test::numberedMailbox(12));
    TMsgSelector* list = o.overview()->selector;
    for (int i = 0; i < 9; ++i) {
        o.m.keys({kbCtrlRight});
    }
    EXPECT_EQ(list->focused, 9);
    EXPECT_EQ(list->topItem, 5);
    EXPECT_TRUE(listRow(o.m, 4).starts_with("   │        │Writer 10")) << listRow(o.m, 4);
    EXPECT_NE(listRow(o.m, 4).find("Subject 10"), std::string::npos);
}

TEST(OverviewWindowTest, EnterBringsTheMessageWindowForward) {
    OpenedMailbox o;
    TMsgWindow* message = o.message();
    const TRect overviewPlace = o.overview()->getBounds();
    o.m.keys({kbF6, kbDown, kbEnter});
    EXPECT_EQ(o.m.front(), message);
    EXPECT_EQ(message->body->current, 1);
    EXPECT_EQ(o.overview()->getBounds(), overviewPlace);
    EXPECT_EQ(o.m.windows().size(), 2u);
}

TEST(OverviewWindowTest, SpaceAndADoubleClickOpenNothing) {
    OpenedMailbox o;
    o.m.keys({kbF6});
    TMsgWindow* message = o.message();
    o.m.keys({' '});
    EXPECT_EQ(o.m.front(), o.overview());
    // A double click on the third line focuses it and opens nothing.
    o.m.screen->pushClick({20, 4});
    o.m.screen->pushMouseDown({20, 4}, mbLeftButton, meDoubleClick);
    o.m.screen->pushMouseUp({20, 4});
    o.m.run();
    EXPECT_EQ(o.overview()->selector->focused, 2);
    EXPECT_EQ(message->body->current, 2);
    EXPECT_EQ(o.m.front(), o.overview());
    EXPECT_EQ(o.m.windows().size(), 2u);
}

TEST(OverviewWindowTest, AClickOnALineOfTheInactiveOverviewFocusesIt) {
    OpenedMailbox o;
    ASSERT_EQ(o.m.front(), o.message());
    o.m.screen->pushClick({20, 4});
    o.m.run();
    EXPECT_EQ(o.m.front(), o.overview());
    EXPECT_EQ(o.overview()->selector->focused, 2);
    EXPECT_EQ(o.message()->body->current, 2);
    // A click on its frame only brings it forward.
    o.m.keys({kbF6});
    ASSERT_EQ(o.m.front(), o.message());
    o.m.screen->pushClick({40, 1});
    o.m.run();
    EXPECT_EQ(o.m.front(), o.overview());
    EXPECT_EQ(o.overview()->selector->focused, 2);
}

TEST(OverviewWindowTest, TheWheelMovesTheFocus) {
    OpenedMailbox o(mail_test::numberedMailbox(12));
    o.m.screen->pushWheel({20, 3}, mwDown);
    o.m.run();
    EXPECT_EQ(o.overview()->selector->focused, 3);
    EXPECT_EQ(o.message()->body->current, 3);
    o.m.screen->pushWheel({20, 3}, mwUp);
    o.m.screen->pushWheel({20, 3}, mwUp);
    o.m.run();
    EXPECT_EQ(o.overview()->selector->focused, 0);
}

TEST(OverviewWindowTest, ItsScrollBarMovesTheFocus) {
    OpenedMailbox o(mail_test::numberedMailbox(12));
    o.m.keys({kbF6});
    // The bar's down arrow on the right frame column, screen row 6.
    o.m.screen->pushClick({79, 6});
    o.m.run();
    EXPECT_EQ(o.overview()->selector->focused, 1);
    EXPECT_EQ(o.message()->body->current, 1);
}

} // namespace
