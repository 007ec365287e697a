// The message window: its header strip, its body, stepping through the messages, and its size.

#include "mailbox_fixture.h"

#include "tv/keys.h"
#include "tv/scroll_bar.h"

#include <gtest/gtest.h>

namespace {

using namespace views_test;

// Colours of the blue window: 4 the strip (blue on cyan), 6 ordinary text (yellow on blue),
// 3 quoted text (light green on blue).
constexpr std::uint8_t stripColor = 0x31;
constexpr std::uint8_t textColor = 0x1E;
constexpr std::uint8_t quotedColor = 0x1A;

TEST(MessageWindowTest, TheHeaderStrip) {
    OpenedMailbox o;
    EXPECT_EQ(o.m.screen->rowText(9, 1, 78), padded("Expired Priority Message: 1/3"));
    EXPECT_EQ(o.m.screen->rowText(10, 1, 78), padded("Sent: ann@x.org"));
    EXPECT_EQ(o.m.screen->rowText(11, 1, 78), padded("From: Ann Smith <ann@x.org>"));
    EXPECT_EQ(o.m.screen->rowText(12, 1, 78), padded("Date: Mon, 3 Jan 2005 10:00:00 +0000"));
    EXPECT_EQ(o.m.screen->rowText(13, 1, 78), padded("Subj: Alpha"));
    for (int y = 9; y <= 13; ++y) {
        for (int x = 1; x <= 78; ++x) {
            ASSERT_EQ(o.m.screen->attrAt(x, y), stripColor) << x << "," << y;
        }
    }
}

TEST(MessageWindowTest, MissingValuesInTheStrip) {
    OpenedMailbox o;
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(o.m.screen->rowText(9, 1, 78), padded("Message: 2/3"));
    EXPECT_EQ(o.m.screen->rowText(10, 1, 78), padded("Sent: -unknown-"));
    EXPECT_EQ(o.m.screen->rowText(11, 1, 78), padded("From: -unknown-"));
    EXPECT_EQ(o.m.screen->rowText(12, 1, 78), padded("Date: -unknown-"));
    EXPECT_EQ(o.m.screen->rowText(13, 1, 78), padded("Subj: No subject"));
}

TEST(MessageWindowTest, OnlyUrgentGivesPriorityAlone) {
    OpenedMailbox o(mailMessage({"Priority: high"}, {"x"}));
    EXPECT_EQ(o.m.screen->rowText(9, 1, 78), padded("Priority Message: 1/1"));
}

TEST(MessageWindowTest, TheBodyWithQuotedLinesInTheirColour) {
    OpenedMailbox o;
    const std::string expected[] = {"Hello Bob,",
                                    "> you wrote this",
                                    "  > and this",
                                    ": and that",
                                    "",
                                    "",
                                    longLine().substr(0, 78),
                                    "plain",
                                    ""};
    const bool quoted[] = {false, true, true, true, false, false, false, false, false};
    for (int row = 0; row < 9; ++row) {
        if (row == 4) {
            // A tab moves on to column 8.
            EXPECT_EQ(bodyRow(o.m, row), "        > not quoted" + std::string(58, ' '));
        } else {
            EXPECT_EQ(bodyRow(o.m, row), padded(expected[row])) << row;
        }
        const std::uint8_t color = quoted[row] ? quotedColor : textColor;
        for (int x = 1; x <= 78; ++x) {
            ASSERT_EQ(o.m.screen->attrAt(x, 14 + row), color) << x << "," << row;
        }
    }
}

TEST(MessageWindowTest, TabsStopAtEveryEighthColumnAlsoWhenScrolled) {
    // Ten tabs and "END" take 83 columns: the range reaches past the view's 78.
    OpenedMailbox o(mailMessage({"Subject: tabs"}, {"a\tb\tc", std::string(10, '\t') + "END"}));
    EXPECT_EQ(bodyRow(o.m, 0), padded("a       b       c"));
    EXPECT_EQ(bodyRow(o.m, 1), std::string(78, ' '));
    EXPECT_EQ(o.message()->body->limit.x, 83);
    o.m.keys({kbEnd});
    EXPECT_EQ(o.message()->body->delta.x, 5);
    EXPECT_EQ(bodyRow(o.m, 0), padded("   b       c"));
    EXPECT_EQ(bodyRow(o.m, 1), std::string(75, ' ') + "END");
}

TEST(MessageWindowTest, RowsBelowAShortBodyAreBlank) {
    OpenedMailbox o;
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(bodyRow(o.m, 0), padded("first"));
    EXPECT_EQ(bodyRow(o.m, 2), padded("third"));
    for (int row = 3; row < 9; ++row) {
        EXPECT_EQ(bodyRow(o.m, row), std::string(78, ' ')) << row;
        EXPECT_EQ(o.m.screen->attrAt(40, 14 + row), textColor) << row;
    }
    // Nothing to scroll: the vertical range is empty.
    const TBodyView* body = o.message()->body;
    EXPECT_EQ(body->vScrollBar->minVal, body->vScrollBar->maxVal);
}

TEST(MessageWindowTest, ScrollingRightPastALinesEndLeavesItsRowBlank) {
    OpenedMailbox o;
    // End takes the horizontal bar to its end: 100 - 78 columns in.
    o.m.keys({kbEnd});
    EXPECT_EQ(o.message()->body->delta.x, 22);
    EXPECT_EQ(bodyRow(o.m, 6), longLine().substr(22));
    EXPECT_EQ(bodyRow(o.m, 7), std::string(78, ' '));
    EXPECT_EQ(bodyRow(o.m, 0), std::string(78, ' '));
    o.m.keys({kbLeft, kbLeft});
    EXPECT_EQ(bodyRow(o.m, 6), longLine().substr(20, 78));
    o.m.keys({kbHome});
    EXPECT_EQ(bodyRow(o.m, 0), padded("Hello Bob,"));
}

TEST(MessageWindowTest, ScrollingDown) {
    OpenedMailbox o;
    o.m.keys({kbCtrlRight, kbCtrlRight});
    EXPECT_EQ(bodyRow(o.m, 0), padded("bob line 1"));
    o.m.keys({kbDown, kbDown});
    EXPECT_EQ(bodyRow(o.m, 0), padded("bob line 3"));
    o.m.keys({kbPgDn});
    EXPECT_EQ(bodyRow(o.m, 0), padded("bob line 11"));
    // The last page: 31 lines, 9 rows.
    o.m.keys({kbCtrlPgDn});
    EXPECT_EQ(bodyRow(o.m, 0), padded("bob line 23"));
    EXPECT_EQ(bodyRow(o.m, 7), padded("bob line 30"));
    EXPECT_EQ(bodyRow(o.m, 8), longLine().substr(0, 78));
}

TEST(MessageWindowTest, CtrlRightAndCtrlLeftStepThroughTheMessages) {
    OpenedMailbox o;
    TBodyView* body = o.message()->body;
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(body->current, 1);
    EXPECT_EQ(o.overview()->selector->focused, 1);
    EXPECT_EQ(o.message()->headerStrip->current, 1);
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(body->current, 2);
    o.m.keys({kbDown, kbRight});
    ASSERT_EQ(body->delta, (TPoint{1, 1}));
    o.m.keys({kbCtrlLeft});
    EXPECT_EQ(body->current, 1);
    // A new message starts at its first line and column.
    EXPECT_EQ(body->delta, (TPoint{0, 0}));
    o.m.keys({kbCtrlLeft});
    EXPECT_EQ(body->current, 0);
    EXPECT_EQ(o.overview()->selector->focused, 0);
    EXPECT_EQ(o.recorder->notices, (std::vector<std::int32_t>{1, 2, 1, 0}));
}

// Two messages, each longer and wider than the body view.
std::string twoLongMessages() {
    std::vector<std::string> first;
    std::vector<std::string> second;
    for (int i = 1; i <= 40; ++i) {
        first.push_back("first " + std::to_string(i) + " " + longLine());
        second.push_back("second " + std::to_string(i) + " " + longLine());
    }
    return mailMessage({"Subject: A"}, first) + mailMessage({"Subject: B"}, second);
}

TEST(MessageWindowTest, AnotherMessageStartsAtItsFirstLineAndColumn) {
    OpenedMailbox o(twoLongMessages());
    TBodyView* body = o.message()->body;
    o.m.keys({kbPgDn, kbRight, kbRight});
    ASSERT_EQ(body->delta, (TPoint{2, 8}));
    // Moved by its own key.
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(body->delta, (TPoint{0, 0}));
    EXPECT_EQ(bodyRow(o.m, 0), ("second 1 " + longLine()).substr(0, 78));
    o.m.keys({kbPgDn, kbRight});
    ASSERT_EQ(body->delta, (TPoint{1, 8}));
    // Moved by the overview's notice.
    o.m.keys({kbF6, kbUp});
    EXPECT_EQ(body->current, 0);
    EXPECT_EQ(body->delta, (TPoint{0, 0}));
    EXPECT_EQ(bodyRow(o.m, 0), ("first 1 " + longLine()).substr(0, 78));
}

TEST(MessageWindowTest, CtrlLeftOnTheFirstAndCtrlRightOnTheLastMoveNothing) {
    OpenedMailbox o;
    TBodyView* body = o.message()->body;
    o.m.keys({kbRight, kbRight});
    ASSERT_EQ(body->delta.x, 2);
    // The key is used up: the horizontal bar does not page with it.
    o.m.keys({kbCtrlLeft});
    EXPECT_EQ(body->current, 0);
    EXPECT_EQ(body->delta.x, 2);
    EXPECT_TRUE(o.recorder->notices.empty());
    o.m.keys({kbCtrlRight, kbCtrlRight, kbRight});
    ASSERT_EQ(body->current, 2);
    ASSERT_EQ(body->delta.x, 1);
    o.recorder->notices.clear();
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(body->current, 2);
    EXPECT_EQ(body->delta.x, 1);
    EXPECT_TRUE(o.recorder->notices.empty());
}

TEST(MessageWindowTest, OutOfMemoryLines) {
    static bool low = false;
    low = false;
    TestFile file(threeMessages());
    MailApp m;
    auto mailbox = std::make_shared<TMessagesCollection>(
        file.path(), [] { return low; }, nullptr);
    showMailbox(*m.app, mailbox);
    m.run();
    low = true;
    m.keys({kbCtrlRight});
    const std::string oom = "--- out of memory ---";
    // Every row that has a line shows it; the others stay blank.
    EXPECT_EQ(bodyRow(m, 0), padded(oom));
    EXPECT_EQ(bodyRow(m, 2), padded(oom));
    EXPECT_EQ(bodyRow(m, 3), std::string(78, ' '));
    const TBodyView* body = find<TMsgWindow>(m)->body;
    EXPECT_EQ(body->limit, (TPoint{21, 1}));
    EXPECT_EQ(m.screen->attrAt(1, 14), textColor);
    low = false;
    m.keys({kbCtrlRight, kbCtrlLeft});
    EXPECT_EQ(bodyRow(m, 0), padded("first"));
}

TEST(MessageWindowTest, AtLeastThirteenRowsHigh) {
    OpenedMailbox o;
    TMsgWindow* window = o.message();
    // Ctrl-F5, then Shift-Up shrinks it from the bottom.
    o.m.screen->pushKey(kbCtrlF5);
    for (int i = 0; i < 10; ++i) {
        o.m.screen->pushKey(kbUp, kbShift);
    }
    o.m.screen->pushKey(kbEnter);
    o.m.run();
    EXPECT_EQ(window->size.y, 13);
    // The strip keeps its five rows; the body takes the rest.
    EXPECT_EQ(window->headerStrip->size.y, 5);
    EXPECT_EQ(window->body->size.y, 13 - 2 - 5);
    TRect small(0, 0, 40, 5);
    window->locate(small);
    EXPECT_EQ(window->size, (TPoint{40, 13}));
    EXPECT_EQ(window->headerStrip->size, (TPoint{38, 5}));
    EXPECT_EQ(window->body->size, (TPoint{38, 6}));
}

TEST(MessageWindowTest, TheWheelScrollsTheBody) {
    OpenedMailbox o;
    o.m.keys({kbCtrlRight, kbCtrlRight});
    o.m.screen->pushWheel({30, 16}, mwDown);
    o.m.run();
    EXPECT_EQ(bodyRow(o.m, 0), padded("bob line 4"));
    o.m.screen->pushWheel({30, 16}, mwUp);
    o.m.run();
    EXPECT_EQ(bodyRow(o.m, 0), padded("bob line 1"));
}

TEST(MessageWindowTest, TheScrollBarsByClickAndDrag) {
    OpenedMailbox o;
    o.m.keys({kbCtrlRight, kbCtrlRight});
    TBodyView* body = o.message()->body;
    // The vertical bar is the right frame column, screen rows 9 to 22, its thumb just below
    // the up arrow. Dragged to the bar's end it shows the last lines.
    o.m.screen->pushMouseDown({79, 10});
    o.m.screen->pushMouseMove({79, 15});
    o.m.screen->pushMouseMove({79, 21});
    o.m.screen->pushMouseUp({79, 21});
    o.m.run();
    EXPECT_EQ(body->delta.y, 22);
    EXPECT_EQ(bodyRow(o.m, 0), padded("bob line 23"));
    // A click on the up arrow steps one line back.
    o.m.screen->pushClick({79, 9});
    o.m.run();
    EXPECT_EQ(body->delta.y, 21);
    EXPECT_EQ(bodyRow(o.m, 0), padded("bob line 22"));
    // A click on the track above the thumb (now low on the bar) pages back by the view's
    // height less one.
    o.m.screen->pushClick({79, 12});
    o.m.run();
    EXPECT_EQ(body->delta.y, 21 - 8);
    EXPECT_EQ(bodyRow(o.m, 0), padded("bob line 14"));
}

} // namespace
