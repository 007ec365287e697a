// Which message commands the idle operation enables for the view in front of the desktop.

#include "tests/support/mail_app.h"

#include "tv/keys.h"
#include "views/head_window.h"
#include "views/mail_commands.h"
#include "views/msg_selector_window.h"
#include "views/msg_window.h"

#include <gtest/gtest.h>

namespace {

using mail_test::MailApp;
using mail_test::TestFile;

// In the order of the table: Reply, Reply to Sender, Reply to Author, Save, Save quoted,
// Overview, Header, View message, Raw message, Attachments, Find, Find next, Order. 1 enabled,
// 0 disabled.
std::string states() {
    std::string out;
    for (std::uint16_t c :
         {cmReply, cmReplyToSender, cmReplyToAuthor, cmSave, cmSaveQuoted, cmOverview, cmHeader,
          cmViewMessage, cmRawMessage, cmAttachments, cmFind, cmFindNext, cmOrder}) {
        out += TView::commandEnabled(c) ? '1' : '0';
    }
    return out;
}

// The looks of the Messages menu's command items, in the menu's order: n normal, d
// disabled (the first item is highlighted, in the selected or selected-disabled colour).
std::string menuLook(MailApp& m) {
    std::string looks;
    m.screen->pushKey(kbAltM);
    m.screen->pushAction([&] {
        for (int row : {2, 3, 4, 6, 7, 8, 10, 11, 13, 14, 15, 17, 18}) {
            const std::uint8_t attr = m.screen->attrAt(11, row);
            looks += attr == 0x70 || attr == 0x20 ? 'n' : attr == 0x78 || attr == 0x28 ? 'd' : '?';
        }
    });
    m.screen->pushKey(kbEsc);
    m.run();
    return looks;
}

class MessageCommandsTest : public ::testing::Test {
protected:
    TestFile mailbox{mail_test::numberedMailbox(3)};
};

TEST_F(MessageCommandsTest, NoWindowDisablesAll) {
    MailApp m;
    m.run();
    EXPECT_EQ(states(), "0000000000000");
    EXPECT_EQ(menuLook(m), "ddddddddddddd");
    // Their shortcut keys do nothing either.
    m.app->commands.clear();
    m.keys({kbAltR, kbAltS, kbAltA, kbAltO, kbAltH, kbAltV, kbF2, kbCtrlF2, kbCtrlU, kbCtrlF,
            kbCtrlL});
    EXPECT_TRUE(m.app->commands.empty());
}

TEST_F(MessageCommandsTest, EachWindowInFront) {
    MailApp m;
    m.open(mailbox.path());
    // The message window came last and is in front.
    ASSERT_NE(dynamic_cast<TMsgWindow*>(m.front()), nullptr);
    EXPECT_EQ(states(), "1111111011111");
    EXPECT_EQ(menuLook(m), "nnnnndnnnnnnn");

    m.keys({kbF6}); // the overview, the rearmost window, comes forward
    ASSERT_NE(dynamic_cast<TMsgSelectorWindow*>(m.front()), nullptr);
    EXPECT_EQ(states(), "0000001100111");
    EXPECT_EQ(menuLook(m), "ddddnnddnnndd");

    m.keys({kbAltH});
    ASSERT_NE(dynamic_cast<THeadWindow*>(m.front()), nullptr);
    EXPECT_EQ(states(), "0000010100111");
    EXPECT_EQ(menuLook(m), "dddndnddnnndd");
}

TEST_F(MessageCommandsTest, TheStatesChangeAtTheNextIdleCall) {
    MailApp m;
    m.open(mailbox.path());
    std::string beforeIdle;
    m.screen->pushKey(kbF6);
    // Read before the loop has waited again: the front window changed, the states not yet.
    m.screen->pushAction([&] { beforeIdle = states(); });
    m.screen->pushKey(kbNoKey);
    m.run();
    EXPECT_EQ(beforeIdle, "1111111011111");
    EXPECT_EQ(states(), "0000001100111");
}

TEST_F(MessageCommandsTest, AFileDialogInFrontDisablesAll) {
    MailApp m;
    m.open(mailbox.path());
    ASSERT_EQ(states(), "1111111011111");
    std::string inDialog;
    bool dialogInFront = false;
    m.screen->pushKey(kbF3);
    m.screen->pushAction([&] {
        dialogInFront = dynamic_cast<TMsgWindow*>(m.front()) == nullptr &&
                        dynamic_cast<TWindow*>(m.front()) != nullptr;
        // What the loop does whenever it waits for the user.
        m.app->idle();
        inDialog = states();
    });
    m.screen->pushKey(kbEsc);
    m.run();
    EXPECT_TRUE(dialogInFront);
    EXPECT_EQ(inDialog, "0000000000000");
    EXPECT_EQ(states(), "1111111011111");
}

TEST_F(MessageCommandsTest, ClosingTheLastWindowDisablesAll) {
    MailApp m;
    m.open(mailbox.path());
    m.keys({kbAltF3, kbAltF3});
    EXPECT_TRUE(m.windows().empty());
    EXPECT_EQ(states(), "0000000000000");
}

} // namespace
