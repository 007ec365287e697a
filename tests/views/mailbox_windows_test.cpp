// The windows of open mailboxes together: staying on one message, bringing windows up and
// placing them, and the shared use of a mailbox.

#include "mailbox_fixture.h"

#include "tv/keys.h"
#include "tv/mem_mgr.h"

#include <gtest/gtest.h>

namespace {

using namespace views_test;

// Desktop coordinates, with the right and bottom edges exclusive. The two bands meet at row 7 and
// together fill the 80 by 23 desktop of an 80x25 screen. On the screen they lie one row lower.
const TRect topBand(0, 0, 80, 7);
const TRect lowerPart(0, 7, 80, 23);
// Somewhere neither band is.
const TRect aside(10, 9, 60, 22);

// Brings a window forward as a click would, and lets the program wait for input again.
void select(MailApp& m, TView* window) {
    window->select();
    m.run();
}

// locate() takes its rectangle by non-const reference, so the constant is copied. It is 50 by 13,
// and 13 rows is the lowest a message window goes, so the bounds can be compared with aside
// afterwards.
void moveAside(TView* window) {
    TRect r = aside;
    window->locate(r);
}

// Each window leads once while the other two follow: the header window goes to message 1, the
// overview to 2, and the message window back to 0.
TEST(MailboxWindowsTest, ThreeWindowsStayOnOneMessage) {
    OpenedMailbox o;
    o.m.keys({kbAltH});
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(o.header()->headView->current, 1);
    EXPECT_EQ(o.message()->body->current, 1);
    EXPECT_EQ(o.message()->headerStrip->current, 1);
    EXPECT_EQ(o.overview()->selector->focused, 1);
    o.m.keys({kbAltO, kbDown});
    EXPECT_EQ(o.header()->headView->current, 2);
    EXPECT_EQ(o.message()->body->current, 2);
    o.m.keys({kbAltV, kbCtrlLeft, kbCtrlLeft});
    EXPECT_EQ(o.header()->headView->current, 0);
    EXPECT_EQ(o.overview()->selector->focused, 0);
    EXPECT_EQ(o.message()->headerStrip->current, 0);
}

// The message window behind the zoomed overview draws nothing while it follows the keys; once
// the overview is unzoomed, the screen is the one the same keys give without the zoom.
TEST(MailboxWindowsTest, AWindowBehindTheZoomedOverviewShowsTheMessageOnceUncovered) {
    const std::string bytes = mail_test::numberedMailbox(12, 30);
    OpenedMailbox plain(bytes);
    plain.m.keys({kbAltO, kbDown, kbDown, kbDown});
    OpenedMailbox zoomed(bytes);
    zoomed.m.keys({kbAltO, kbF5, kbDown, kbDown, kbDown});
    EXPECT_EQ(zoomed.message()->body->current, 3);
    // Below the menu bar (with the free memory), each file's name in its windows' titles.
    const auto screen = [](const OpenedMailbox& o) {
        std::string rows = o.m.rows(1, 24);
        for (std::size_t at; (at = rows.find(o.file.path())) != std::string::npos;) {
            rows.replace(at, o.file.path().size(), "FILE");
        }
        return rows;
    };
    EXPECT_NE(screen(zoomed), screen(plain));
    zoomed.m.keys({kbF5});
    EXPECT_EQ(screen(zoomed), screen(plain));
    EXPECT_NE(screen(zoomed).find("line 1 of 04"), std::string::npos);
}

TEST(MailboxWindowsTest, AnotherMailboxsWindowsNeverFollow) {
    // The same file twice: two mailboxes all the same.
    OpenedMailbox o;
    auto second = std::make_shared<TMessagesCollection>(o.file.path(), lowMemory, nullptr);
    showMailbox(*o.m.app, second);
    o.m.run();
    auto* secondMessage = find<TMsgWindow>(o.m, second.get());
    auto* secondOverview = find<TMsgSelectorWindow>(o.m, second.get());
    ASSERT_NE(secondMessage, nullptr);
    ASSERT_EQ(o.m.front(), secondMessage);
    o.m.keys({kbCtrlRight, kbCtrlRight});
    EXPECT_EQ(secondOverview->selector->focused, 2);
    EXPECT_EQ(o.message()->body->current, 0);
    EXPECT_EQ(o.overview()->selector->focused, 0);
    // Its Header command opens a header window of its own, not one of the first mailbox.
    o.m.keys({kbAltH});
    EXPECT_EQ(o.header(), nullptr);
    ASSERT_NE(find<THeadWindow>(o.m, second.get()), nullptr);
    // The first mailbox's query finds its own windows only.
    select(o.m, o.message());
    o.m.keys({kbAltH});
    ASSERT_NE(o.header(), nullptr);
    EXPECT_EQ(o.header()->headView->current, 0);
    EXPECT_EQ(o.m.windows().size(), 6u);
}

// Alt-O finds an overview already open, so nothing is created and neither window is placed anew,
// which is why the overview stays aside. It had also followed to message 1 while it lay behind.
TEST(MailboxWindowsTest, AnExistingWindowComesForwardWhereItIs) {
    OpenedMailbox o;
    moveAside(o.overview());
    o.m.keys({kbCtrlRight});
    o.m.keys({kbAltO});
    EXPECT_EQ(o.m.front(), o.overview());
    EXPECT_EQ(o.overview()->getBounds(), aside);
    EXPECT_EQ(o.message()->getBounds(), lowerPart);
    EXPECT_EQ(o.overview()->selector->focused, 1);
    EXPECT_EQ(o.m.windows().size(), 2u);
}

// The placing table, row by row: the issuing window, the command, the new window's place and
// message, and where the issuing window goes.
TEST(MailboxWindowsTest, HeaderFromTheOverview) {
    OpenedMailbox o;
    o.m.keys({kbF6});
    moveAside(o.overview());
    o.m.keys({kbDown, kbAltH});
    ASSERT_NE(o.header(), nullptr);
    EXPECT_EQ(o.header()->getBounds(), topBand);
    EXPECT_EQ(o.header()->headView->current, 1);
    // The new header window takes the top band but leaves the overview where it was, whereas a
    // message window opened from the overview sends it to the top band.
    EXPECT_EQ(o.overview()->getBounds(), aside);
    EXPECT_EQ(o.m.front(), o.header());
}

TEST(MailboxWindowsTest, ViewMessageAndEnterFromTheOverview) {
    for (std::uint16_t key : {kbAltV, kbEnter}) {
        OpenedMailbox o;
        o.m.keys({kbAltF3});
        ASSERT_EQ(o.message(), nullptr);
        moveAside(o.overview());
        o.m.keys({kbDown, kbDown, key});
        ASSERT_NE(o.message(), nullptr) << key;
        EXPECT_EQ(o.message()->getBounds(), lowerPart);
        EXPECT_EQ(o.message()->body->current, 2);
        EXPECT_EQ(o.message()->headerStrip->current, 2);
        EXPECT_EQ(o.overview()->getBounds(), topBand);
        EXPECT_EQ(o.m.front(), o.message());
    }
}

TEST(MailboxWindowsTest, OverviewFromTheMessageWindow) {
    OpenedMailbox o;
    select(o.m, o.overview());
    o.m.keys({kbAltF3});
    ASSERT_EQ(o.overview(), nullptr);
    // Moved aside first, so that its return to the lower part shows that the command placed it.
    moveAside(o.message());
    o.m.keys({kbCtrlRight, kbAltO});
    ASSERT_NE(o.overview(), nullptr);
    EXPECT_EQ(o.overview()->getBounds(), topBand);
    EXPECT_EQ(o.overview()->selector->focused, 1);
    EXPECT_EQ(o.message()->getBounds(), lowerPart);
    EXPECT_EQ(o.m.front(), o.overview());
}

TEST(MailboxWindowsTest, HeaderFromTheMessageWindow) {
    OpenedMailbox o;
    moveAside(o.message());
    o.m.keys({kbCtrlRight, kbCtrlRight, kbAltH});
    ASSERT_NE(o.header(), nullptr);
    EXPECT_EQ(o.header()->getBounds(), topBand);
    EXPECT_EQ(o.header()->headView->current, 2);
    EXPECT_EQ(o.message()->getBounds(), lowerPart);
}

TEST(MailboxWindowsTest, OverviewFromTheHeaderWindow) {
    OpenedMailbox o;
    o.m.keys({kbCtrlRight, kbAltH});
    select(o.m, o.overview());
    o.m.keys({kbAltF3});
    ASSERT_EQ(o.overview(), nullptr);
    select(o.m, o.header());
    moveAside(o.header());
    o.m.keys({kbAltO});
    ASSERT_NE(o.overview(), nullptr);
    EXPECT_EQ(o.overview()->getBounds(), topBand);
    EXPECT_EQ(o.overview()->selector->focused, 1);
    // The header window goes to the lower part because the new overview takes the top band, the
    // place where a header window itself opens.
    EXPECT_EQ(o.header()->getBounds(), lowerPart);
}

TEST(MailboxWindowsTest, ViewMessageFromTheHeaderWindow) {
    OpenedMailbox o;
    o.m.keys({kbAltH, kbCtrlRight});
    select(o.m, o.message());
    o.m.keys({kbAltF3});
    ASSERT_EQ(o.message(), nullptr);
    select(o.m, o.header());
    moveAside(o.header());
    o.m.keys({kbAltV});
    ASSERT_NE(o.message(), nullptr);
    EXPECT_EQ(o.message()->getBounds(), lowerPart);
    EXPECT_EQ(o.message()->body->current, 1);
    EXPECT_EQ(o.header()->getBounds(), topBand);
    EXPECT_EQ(o.m.front(), o.message());
}

TEST(MailboxWindowsTest, ARefusedWindowMovesNothing) {
    OpenedMailbox o;
    moveAside(o.message());
    // Calling the installed new-handler stands in for a failed allocation without using memory up,
    // and the next window asked for is refused. Both keys are queued before the one run(), so
    // Enter is already waiting when the message box opens.
    o.m.screen->pushAction([] { std::get_new_handler()(); });
    o.m.screen->pushKey(kbAltH);
    o.m.screen->pushKey(kbEnter); // closes "Out of memory."
    o.m.run();
    EXPECT_EQ(o.header(), nullptr);
    EXPECT_EQ(o.message()->getBounds(), aside);
    EXPECT_EQ(o.m.windows().size(), 2u);
}

TEST(MailboxWindowsTest, TheUseCount) {
    TestFile file(threeMessages());
    MailApp m;
    std::weak_ptr<TMessagesCollection> watch;
    {
        auto mailbox = std::make_shared<TMessagesCollection>(file.path(), lowMemory, nullptr);
        watch = mailbox;
        showMailbox(*m.app, mailbox);
    }
    m.run();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->useCount, 5);
    m.keys({kbAltH});
    EXPECT_EQ(watch.lock()->useCount, 7);
    // The message window and its two views.
    select(m, find<TMsgWindow>(m));
    m.keys({kbAltF3});
    EXPECT_EQ(watch.lock()->useCount, 4);
    m.keys({kbAltF3});
    EXPECT_EQ(watch.lock()->useCount, 2);
    ASSERT_FALSE(watch.expired());
    // The last window takes the mailbox with it.
    m.keys({kbAltF3});
    EXPECT_TRUE(m.windows().empty());
    EXPECT_TRUE(watch.expired());
}

TEST(MailboxWindowsTest, ClosingFreesTheLoadedLines) {
    OpenedMailbox o;
    o.m.keys({kbAltH});
    // The reference stays good after the windows close, because o.mailbox still holds the
    // collection.
    const MessageInfo& first = o.mailbox->messageAt(0);
    ASSERT_NE(first.loadedBodyLines(), nullptr);
    ASSERT_NE(first.loadedHeaderLines(), nullptr);
    // Header and body lines are released separately: the header lines go with the header window,
    // though the message window and its strip still show the same message.
    o.m.keys({kbAltF3});
    EXPECT_EQ(first.loadedHeaderLines(), nullptr);
    ASSERT_NE(first.loadedBodyLines(), nullptr);
    select(o.m, o.message());
    o.m.keys({kbAltF3});
    EXPECT_EQ(first.loadedBodyLines(), nullptr);
    EXPECT_EQ(o.mailbox->useCount, 2);
}

} // namespace
