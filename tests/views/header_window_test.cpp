// The header window: the current message's whole header, following the other windows.

#include "mailbox_fixture.h"

#include "tv/keys.h"

#include <gtest/gtest.h>

namespace {

using namespace views_test;

// The gray window's text: black on light gray.
constexpr std::uint8_t headerColor = 0x70;

// Row r of the header view: the window covers screen rows 1 to 7, its view rows 2 to 6.
std::string headerRow(const MailApp& m, int row) {
    return m.screen->rowText(2 + row, 1, 78);
}

// 8 + 90 + 3 = 101 characters, 23 more than the view's 78 columns, so END stays out of sight until
// the view is scrolled fully right.
const std::string longHeaderLine = "X-Long: " + std::string(90, 'h') + "END";

// With the added Content-Length line the first header has nine lines for the view's five rows, so
// it scrolls both ways. The second has three short lines and fits without scrolling.
std::string twoHeaders() {
    std::vector<std::string> header = {"From: Ann <ann@x.org>",
                                       "Subject: First",
                                       longHeaderLine,
                                       "X-A: 1",
                                       "X-B: 2",
                                       "X-C: 3",
                                       "X-D: 4",
                                       "X-Last: 5"};
    return mailMessage(header, {"body"}) +
           mailMessage({"From: Zed <zed@x.org>", "Subject: Second"}, {"body"});
}

TEST(HeaderWindowTest, ShowsTheHeaderLinesOnTheTopBand) {
    OpenedMailbox o(twoHeaders());
    o.m.keys({kbAltH});
    THeadWindow* window = o.header();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(o.m.front(), window);
    EXPECT_EQ(window->getBounds(), TRect(0, 0, 80, 7));
    EXPECT_EQ(headerRow(o.m, 0), padded("From: Ann <ann@x.org>"));
    EXPECT_EQ(headerRow(o.m, 1), padded("Subject: First"));
    EXPECT_EQ(headerRow(o.m, 2), longHeaderLine.substr(0, 78));
    EXPECT_EQ(headerRow(o.m, 4), padded("X-B: 2"));
    for (int x = 1; x <= 78; ++x) {
        ASSERT_EQ(o.m.screen->attrAt(x, 2), headerColor) << x;
    }
    // The Content-Length line the test's mailbox adds is a header line too.
    EXPECT_EQ(window->headView->limit, (TPoint{static_cast<int>(longHeaderLine.size()), 9}));
}

TEST(HeaderWindowTest, TabsStopAtEveryEighthColumnAndCountSoInTheLimit) {
    // "X-Tab:" and ten tabs reach column 80, "END" 83.
    OpenedMailbox o(mailMessage(
        {"From: a", "X-Tab:" + std::string(10, '\t') + "END", "X-Short:\tv"}, {"body"}));
    o.m.keys({kbAltH});
    THeadWindow* window = o.header();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->headView->limit.x, 83);
    EXPECT_EQ(headerRow(o.m, 1), padded("X-Tab:"));
    EXPECT_EQ(headerRow(o.m, 2), padded("X-Short:        v"));
    // Five columns in: the colon, then the tabs' blanks up to "END" at column 80.
    o.m.keys({kbEnd});
    EXPECT_EQ(headerRow(o.m, 1), ":" + std::string(74, ' ') + "END");
}

TEST(HeaderWindowTest, ScrollingReachesTheLastLineAndTheLastCharacter) {
    OpenedMailbox o(twoHeaders());
    o.m.keys({kbAltH, kbCtrlPgDn});
    EXPECT_EQ(headerRow(o.m, 4), padded("Content-Length: 5"));
    EXPECT_EQ(headerRow(o.m, 3), padded("X-Last: 5"));
    o.m.keys({kbCtrlPgUp, kbEnd});
    const std::string row = headerRow(o.m, 2);
    EXPECT_EQ(row.substr(78 - 3), "END");
    // Shorter lines are blank this far right.
    EXPECT_EQ(headerRow(o.m, 0), std::string(78, ' '));
}

TEST(HeaderWindowTest, FollowsTheOverviewAndStartsAtTheTopAgain) {
    OpenedMailbox o(twoHeaders());
    o.m.keys({kbAltH, kbDown, kbRight});
    THeadView* view = o.header()->headView;
    // Both offsets must be off zero here, or the check for (0, 0) below would prove nothing.
    ASSERT_EQ(view->delta, (TPoint{1, 1}));
    // The overview lies behind the header window; Alt-O brings it forward.
    o.m.keys({kbAltO, kbDown});
    EXPECT_EQ(view->current, 1);
    EXPECT_EQ(view->delta, (TPoint{0, 0}));
    o.m.keys({kbAltH});
    EXPECT_EQ(headerRow(o.m, 0), padded("From: Zed <zed@x.org>"));
    EXPECT_EQ(headerRow(o.m, 2), padded("Content-Length: 5"));
    EXPECT_EQ(headerRow(o.m, 3), std::string(78, ' '));
    // Its lines are the shown message's only.
    EXPECT_EQ(o.mailbox->messageAt(0).loadedHeaderLines(), nullptr);
}

// Both headers have ten lines and are more than 110 characters wide, so the offsets (1, 2) and (2,
// 1) would be valid in either. A view that merely cut its offset to the new header's limits would
// keep it and fail here, which the short second header of twoHeaders() can't show.
TEST(HeaderWindowTest, AnotherMessageStartsAtItsFirstLineAndColumn) {
    // Two headers, each longer and wider than the view.
    std::vector<std::string> first = {"Subject: A"};
    std::vector<std::string> second = {"Subject: B"};
    for (int i = 1; i <= 8; ++i) {
        first.push_back("X-First-" + std::to_string(i) + ": " + longHeaderLine);
        second.push_back("X-Second-" + std::to_string(i) + ": " + longHeaderLine);
    }
    OpenedMailbox o(mailMessage(first, {"body"}) + mailMessage(second, {"body"}));
    o.m.keys({kbAltH, kbDown, kbDown, kbRight});
    THeadView* view = o.header()->headView;
    ASSERT_EQ(view->delta, (TPoint{1, 2}));
    // Moved by its own key.
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(view->delta, (TPoint{0, 0}));
    EXPECT_EQ(headerRow(o.m, 0), padded("Subject: B"));
    o.m.keys({kbDown, kbRight, kbRight});
    ASSERT_EQ(view->delta, (TPoint{2, 1}));
    // Moved by the message window's notice.
    o.m.keys({kbAltV, kbCtrlLeft, kbAltH});
    EXPECT_EQ(view->current, 0);
    EXPECT_EQ(view->delta, (TPoint{0, 0}));
    EXPECT_EQ(headerRow(o.m, 0), padded("Subject: A"));
}

// The stops are seen in the notices as well as in the index: the refused steps at message 0 and at
// message 1 broadcast nothing, so the recorder ends with the single entry 1.
TEST(HeaderWindowTest, CtrlLeftAndCtrlRightStepAndStopAtTheEnds) {
    OpenedMailbox o(twoHeaders());
    o.m.keys({kbAltH, kbCtrlLeft});
    THeadView* view = o.header()->headView;
    EXPECT_EQ(view->current, 0);
    EXPECT_TRUE(o.recorder->notices.empty());
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(view->current, 1);
    EXPECT_EQ(o.message()->body->current, 1);
    EXPECT_EQ(o.overview()->selector->focused, 1);
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(view->current, 1);
    EXPECT_EQ(o.recorder->notices, (std::vector<std::int32_t>{1}));
}

TEST(HeaderWindowTest, OutOfMemoryLines) {
    static bool low = false;
    low = false;
    TestFile file(twoHeaders());
    MailApp m;
    auto mailbox = std::make_shared<TMessagesCollection>(
        file.path(), [] { return low; }, nullptr);
    showMailbox(*m.app, mailbox);
    m.keys({kbAltH});
    low = true;
    m.keys({kbCtrlRight});
    EXPECT_EQ(headerRow(m, 0), padded("--- out of memory ---"));
    EXPECT_EQ(headerRow(m, 2), padded("--- out of memory ---"));
    EXPECT_EQ(find<THeadWindow>(m)->headView->limit, (TPoint{21, 1}));
    low = false;
}

} // namespace
