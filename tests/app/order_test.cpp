// Order on the real application: its dialog, the mailbox's windows in the new order keeping
// their message, Cancel, the same order again, two mailboxes apart, and new mail after an
// order was chosen.

#include "tests/support/mail_app.h"

#include "app/mailbox_watch.h"
#include "app/my_status_line.h"
#include "mailbox/messages_collection.h"
#include "tv/keys.h"
#include "tv/status_line.h"
#include "views/body_view.h"
#include "views/head_view.h"
#include "views/head_window.h"
#include "views/mail_commands.h"
#include "views/msg_selector.h"
#include "views/msg_selector_window.h"
#include "views/msg_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using mail_test::MailApp;
using mail_test::mailMessage;
using mail_test::TestFile;

std::string letter(const std::string& sender, const std::string& subject, const std::string& date) {
    return mailMessage(
        {"From: " + sender, "Sender: " + sender + "@x.org", "Subject: " + subject, "Date: " + date},
        {"the body of " + subject});
}

// Classic (by sender): ann, bob, cy; by date: cy's the oldest, ann's the newest.
std::string threeLetters() {
    return letter("bob", "middle", "Tue, 2 Jan 2024 10:00:00 +0000") +
           letter("cy", "oldest", "Mon, 1 Jan 2024 10:00:00 +0000") +
           letter("ann", "newest", "Wed, 3 Jan 2024 10:00:00 +0000");
}

// The subjects of the overview's three lines (screen rows 2 to 4, from column 35).
std::vector<std::string> overviewSubjects(const MailApp& m) {
    std::vector<std::string> out;
    for (int row = 2; row <= 4; ++row) {
        std::string text = m.screen->rowText(row, 35, 10);
        text.erase(text.find_last_not_of(' ') + 1);
        out.push_back(text);
    }
    return out;
}

// The subjects of the overview's list as it draws its lines, wherever it is.
std::vector<std::string> listSubjects(const MailApp& m) {
    TMsgSelector* list = m.window<TMsgSelectorWindow>()->selector;
    std::vector<std::string> out;
    for (int i = 0; i < list->range; ++i) {
        char text[256];
        list->getText(text, i, sizeof text);
        std::string line = text;
        // After the flags and the sender's and author's fields and their lines.
        const std::string subject = line.substr(line.rfind("\u2502") + 3);
        out.push_back(subject.substr(0, subject.find(' ')));
    }
    return out;
}

// Alt-M, Order, the radio button of the hot letter, OK.
void order(MailApp& m, char letter) {
    m.screen->pushKey(kbAltM);
    m.screen->pushKey('d');
    m.screen->pushKey(getAltCode(letter));
    m.screen->pushKey(kbEnter);
}

class OrderTest : public ::testing::Test {
protected:
    TestFile mailbox{threeLetters()};
};

TEST_F(OrderTest, TheDialogListsTheOrdersWithTheMailboxsOwnChosen) {
    MailApp m;
    m.open(mailbox.path());
    std::string dialog;
    m.screen->pushKey(kbAltM);
    m.screen->pushKey('d');
    m.screen->pushAction([&] { dialog = m.rows(5, 14); });
    m.screen->pushKey(kbEsc);
    m.run();
    EXPECT_NE(dialog.find(" Order "), std::string::npos) << dialog;
    for (const char* item :
         {" (\u2022) Classic (urgent, sender, subject, date)", " ( ) Date, newest first",
          " ( ) Date, oldest first", " ( ) Subject, then date", " ( ) Author (From), then date",
          " ( ) As in the file"}) {
        EXPECT_NE(dialog.find(item), std::string::npos) << item << "\n" << dialog;
    }
}

TEST_F(OrderTest, AllWindowsFollowTheNewOrderAndKeepTheirMessage) {
    MailApp m;
    m.open(mailbox.path());
    EXPECT_EQ(overviewSubjects(m), (std::vector<std::string>{"newest", "middle", "oldest"}));
    m.keys({kbCtrlRight});    // bob's "middle", the second message
    m.keys({kbAltH, kbAltV}); // a header window too, then the message window in front
    order(m, 'o');            // oldest first
    m.run();
    // The overview, under the header window, in the new order.
    EXPECT_EQ(listSubjects(m), (std::vector<std::string>{"oldest", "middle", "newest"}));
    EXPECT_EQ(m.window<TMsgSelectorWindow>()->selector->focused, 1);
    EXPECT_EQ(m.window<TMsgWindow>()->body->current, 1);
    EXPECT_EQ(m.window<THeadWindow>()->headView->current, 1);
    EXPECT_EQ(m.screen->rowText(9, 1, 12), "Message: 2/3");
    EXPECT_EQ(m.screen->rowText(13, 1, 12), "Subj: middle");
    // As in the file: bob, cy, ann; the message stays bob's, now the first.
    order(m, 'f');
    m.run();
    EXPECT_EQ(listSubjects(m), (std::vector<std::string>{"middle", "oldest", "newest"}));
    EXPECT_EQ(m.window<TMsgWindow>()->body->current, 0);
    EXPECT_EQ(m.window<TMsgSelectorWindow>()->selector->focused, 0);
    EXPECT_EQ(m.window<THeadWindow>()->headView->current, 0);
    EXPECT_EQ(m.screen->rowText(9, 1, 12), "Message: 1/3");
    EXPECT_EQ(m.screen->rowText(14, 1, 18), "the body of middle");
    // Moving on goes by the new order.
    m.keys({kbCtrlRight});
    EXPECT_EQ(m.screen->rowText(13, 1, 12), "Subj: oldest");
}

TEST_F(OrderTest, CancelOrTheSameOrderChangesNothing) {
    MailApp m;
    m.open(mailbox.path());
    m.screen->pushKey(kbAltM);
    m.screen->pushKey('d');
    m.screen->pushKey(kbAltN);
    m.screen->pushKey(kbEsc);
    m.run();
    EXPECT_EQ(overviewSubjects(m), (std::vector<std::string>{"newest", "middle", "oldest"}));
    order(m, 'c');
    m.run();
    EXPECT_EQ(overviewSubjects(m), (std::vector<std::string>{"newest", "middle", "oldest"}));
    // The next dialog shows the order chosen.
    order(m, 'n');
    m.run();
    std::string dialog;
    m.screen->pushKey(kbAltM);
    m.screen->pushKey('d');
    m.screen->pushAction([&] { dialog = m.rows(5, 14); });
    m.screen->pushKey(kbEsc);
    m.run();
    EXPECT_NE(dialog.find(" (\u2022) Date, newest first"), std::string::npos) << dialog;
}

TEST_F(OrderTest, OtherMailboxesKeepTheirOrder) {
    TestFile other(threeLetters());
    MailApp m;
    m.open(other.path());
    m.open(mailbox.path());
    order(m, 'o');
    m.run();
    std::vector<MessageOrder> orders;
    for (TView* v : m.windows()) {
        if (auto* w = dynamic_cast<TMsgSelectorWindow*>(v)) {
            orders.push_back(w->collection().order());
        }
    }
    EXPECT_EQ(orders.size(), 2u);
    EXPECT_EQ(std::count(orders.begin(), orders.end(), MessageOrder::oldestFirst), 1);
    EXPECT_EQ(std::count(orders.begin(), orders.end(), MessageOrder::classic), 1);
}

TEST_F(OrderTest, NewMailAfterAnOrderWasChosenJoinsAtItsPlace) {
    MailApp m;
    m.open(mailbox.path());
    order(m, 'n'); // newest first: ann, bob, cy; the message stays ann's
    m.run();
    std::ofstream(mailbox.path(), std::ios::binary | std::ios::app)
        << letter("dee", "latest", "Thu, 4 Jan 2024 10:00:00 +0000");
    m.screen->pushAction(
        [] { followMailboxFiles(dynamic_cast<TMyStatusLine*>(TProgram::statusLine)); });
    m.run();
    std::vector<std::string> subjects;
    for (int row = 2; row <= 5; ++row) {
        std::string text = m.screen->rowText(row, 35, 10);
        subjects.push_back(text.substr(0, text.find(' ')));
    }
    EXPECT_EQ(subjects, (std::vector<std::string>{"latest", "newest", "middle", "oldest"}));
    EXPECT_EQ(m.window<TMsgWindow>()->body->current, 1);
    EXPECT_EQ(m.screen->rowText(13, 1, 12), "Subj: newest");
    EXPECT_EQ(m.screen->rowText(9, 1, 12), "Message: 2/4");
}

} // namespace
