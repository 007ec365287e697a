// Find and Find next on the real application: the dialog, where the search starts and what
// becomes of the windows, the body's line scrolled up and marked, the answers when nothing is
// found or the dialog is not filled in, a search stopped with Esc and keys typed meanwhile.

#include "tests/support/mail_app.h"

#include "tv/keys.h"
#include "views/body_view.h"
#include "views/head_view.h"
#include "views/head_window.h"
#include "views/mail_commands.h"
#include "views/msg_selector.h"
#include "views/msg_selector_window.h"
#include "views/msg_window.h"
#include "views/short_header_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mail_test::MailApp;
using mail_test::mailMessage;
using mail_test::numberedMailbox;
using mail_test::TestFile;

// The message window's text colours: yellow on blue, the found text blue on light gray.
constexpr std::uint8_t textColor = 0x1E;
constexpr std::uint8_t markedColor = 0x71;
// The body's first row on an 80 by 25 screen and its first column.
constexpr int bodyTop = 14;

// The keys of the Find dialog: Ctrl-F, the text typed over the last one, then the check boxes
// named by their hot letters toggled, then OK.
void find(MailApp& m, const std::string& text, const std::vector<std::uint16_t>& toggles = {}) {
    m.screen->pushKey(kbCtrlF);
    m.screen->pushText(text);
    for (std::uint16_t key : toggles) {
        m.screen->pushKey(key);
    }
    m.screen->pushKey(kbEnter);
}

std::int32_t shownMessage(const MailApp& m) {
    return m.window<TMsgWindow>()->body->current;
}

class FindTest : public ::testing::Test {
protected:
    // Three messages in file order ("Subject 01" ... "Subject 03") of 40 lines each,
    // "line 1 of 01" and on.
    TestFile mailbox{numberedMailbox(3, 40)};
};

TEST_F(FindTest, FindsInTheSubjectFromTheMessageAfterTheCurrentOne) {
    MailApp m;
    m.open(mailbox.path());
    find(m, "subject 0");
    m.run();
    EXPECT_EQ(shownMessage(m), 1);
    // Every window of the mailbox follows: the overview's focus and the strip.
    EXPECT_EQ(m.window<TMsgSelectorWindow>()->selector->focused, 1);
    EXPECT_EQ(m.screen->rowText(9, 1, 12), "Message: 2/3");
    // Find next goes on, round the end to the first message.
    m.keys({kbCtrlL});
    EXPECT_EQ(shownMessage(m), 2);
    m.keys({kbCtrlL});
    EXPECT_EQ(shownMessage(m), 0);
}

TEST_F(FindTest, ABodyMatchScrollsItsLineToTheTopAndMarksTheText) {
    MailApp m;
    m.open(mailbox.path());
    find(m, "line 30 of 02", {kbAltB});
    m.run();
    EXPECT_EQ(shownMessage(m), 1);
    EXPECT_EQ(m.screen->rowText(bodyTop, 1, 20), "line 30 of 02       ");
    EXPECT_EQ(m.screen->rowText(bodyTop + 1, 1, 20), "line 31 of 02       ");
    for (int x = 1; x <= 13; ++x) {
        EXPECT_EQ(m.screen->attrAt(x, bodyTop), markedColor) << x;
    }
    EXPECT_EQ(m.screen->attrAt(14, bodyTop), textColor);
    EXPECT_EQ(m.screen->attrAt(1, bodyTop + 1), textColor);
    // Moving to another message drops the mark; coming back shows it unmarked.
    m.keys({kbCtrlRight, kbCtrlLeft});
    EXPECT_EQ(m.screen->rowText(bodyTop, 1, 12), "line 1 of 02");
    EXPECT_EQ(m.screen->attrAt(1, bodyTop), textColor);
}

TEST_F(FindTest, FindNextGoesOnWithinTheMessageFirst) {
    MailApp m;
    m.open(mailbox.path());
    // Body only: "of 02" is on each of the second message's lines.
    find(m, "of 02", {kbAltS, kbAltU, kbAltB});
    m.run();
    EXPECT_EQ(shownMessage(m), 1);
    EXPECT_EQ(m.screen->rowText(bodyTop, 1, 12), "line 1 of 02");
    m.keys({kbCtrlL});
    EXPECT_EQ(m.screen->rowText(bodyTop, 1, 12), "line 2 of 02");
    EXPECT_EQ(m.screen->attrAt(8, bodyTop), markedColor);
    EXPECT_EQ(m.screen->attrAt(7, bodyTop), textColor);
    // Moved by hand to the next message: the search starts after it, round to the second.
    m.keys({kbCtrlRight, kbCtrlL});
    EXPECT_EQ(shownMessage(m), 1);
    EXPECT_EQ(m.screen->rowText(bodyTop, 1, 12), "line 1 of 02");
}

TEST_F(FindTest, TheCurrentMessageAsTheOnlyMatch) {
    MailApp m;
    m.open(mailbox.path());
    find(m, "subject 01");
    m.run();
    EXPECT_EQ(shownMessage(m), 0);
    EXPECT_EQ(m.screen->rowText(9, 1, 12), "Message: 1/3");
}

TEST_F(FindTest, NothingFoundSaysSoAndLeavesTheMessage) {
    MailApp m;
    m.open(mailbox.path());
    m.keys({kbCtrlRight});
    find(m, "nowhere", {kbAltB});
    std::string box;
    m.screen->pushAction([&] { box = m.rows(0, 25); });
    m.screen->pushKey(kbEnter);
    m.run();
    EXPECT_NE(box.find("Information"), std::string::npos) << box;
    EXPECT_NE(box.find("Not found."), std::string::npos) << box;
    EXPECT_NE(box.find("OK"), std::string::npos) << box;
    EXPECT_EQ(shownMessage(m), 1);
}

TEST_F(FindTest, AnEmptyTextOrNoPlaceToLookInIsRefused) {
    MailApp m;
    m.open(mailbox.path());
    std::string empty;
    std::string noPlace;
    bool dialogStayed = false;
    m.screen->pushKey(kbCtrlF);
    m.screen->pushKey(kbEnter);
    m.screen->pushAction([&] { empty = m.rows(0, 25); });
    m.screen->pushKey(kbEnter); // closes the error box
    m.screen->pushText("x");
    m.screen->pushKey(kbAltS);
    m.screen->pushKey(kbAltU);
    m.screen->pushKey(kbEnter);
    m.screen->pushAction([&] { noPlace = m.rows(0, 25); });
    m.screen->pushKey(kbEnter);
    m.screen->pushAction(
        [&] { dialogStayed = m.rows(0, 25).find("Text to find") != std::string::npos; });
    m.screen->pushKey(kbEsc);
    m.run();
    EXPECT_NE(empty.find("Type the text to find."), std::string::npos) << empty;
    EXPECT_NE(noPlace.find("Choose where to look"), std::string::npos) << noPlace;
    EXPECT_TRUE(dialogStayed);
    EXPECT_EQ(shownMessage(m), 0);
}

TEST_F(FindTest, FindNextWithNoEarlierSearchOpensFind) {
    MailApp m;
    m.open(mailbox.path());
    std::string screen;
    m.screen->pushKey(kbCtrlL);
    m.screen->pushAction([&] { screen = m.rows(0, 25); });
    m.screen->pushText("subject 03");
    m.screen->pushKey(kbEnter);
    m.run();
    EXPECT_NE(screen.find(" Find "), std::string::npos) << screen;
    EXPECT_EQ(shownMessage(m), 2);
}

TEST_F(FindTest, TheDialogKeepsTheLastRequest) {
    MailApp m;
    m.open(mailbox.path());
    find(m, "line 5 of", {kbAltB, kbAltC});
    m.run();
    std::string dialog;
    m.screen->pushKey(kbCtrlF);
    m.screen->pushAction([&] { dialog = m.rows(4, 14); });
    m.screen->pushKey(kbEsc);
    m.run();
    EXPECT_NE(dialog.find("line 5 of"), std::string::npos) << dialog;
    EXPECT_NE(dialog.find("[X] Sender and From"), std::string::npos) << dialog;
    EXPECT_NE(dialog.find("[X] Body"), std::string::npos) << dialog;
    EXPECT_NE(dialog.find("[X] Case sensitive"), std::string::npos) << dialog;
}

TEST_F(FindTest, FromTheOverviewAndTheHeaderWindow) {
    MailApp m;
    m.open(mailbox.path());
    m.keys({kbF6}); // the overview in front
    ASSERT_NE(dynamic_cast<TMsgSelectorWindow*>(m.front()), nullptr);
    find(m, "line 12 of 03", {kbAltB});
    m.run();
    EXPECT_EQ(m.window<TMsgSelectorWindow>()->selector->focused, 2);
    // The message window behind follows, scrolled to the line.
    EXPECT_EQ(m.screen->rowText(bodyTop, 1, 13), "line 12 of 03");
    m.keys({kbAltH});
    ASSERT_NE(dynamic_cast<THeadWindow*>(m.front()), nullptr);
    find(m, "subject 01");
    m.run();
    EXPECT_EQ(m.window<THeadWindow>()->headView->current, 0);
    EXPECT_EQ(shownMessage(m), 0);
}

TEST(FindOther, AMailboxOfOneMessage) {
    TestFile one(mailMessage({"From: Ann", "Subject: Alone"}, {"only here"}));
    MailApp m;
    m.open(one.path());
    find(m, "only", {kbAltB});
    m.run();
    EXPECT_EQ(m.screen->attrAt(1, bodyTop), markedColor);
    EXPECT_EQ(m.screen->rowText(9, 1, 12), "Message: 1/1");
}

TEST(FindOther, AMatchInAnEncodedSubject) {
    TestFile encoded(mailMessage({"From: Ann", "Subject: =?utf-8?q?Gr=C3=BC=C3=9Fe?="}, {"a"}) +
                     mailMessage({"From: Bob", "Subject: plain"}, {"b"}));
    MailApp m;
    m.open(encoded.path());
    m.keys({kbCtrlRight});
    find(m, "GRÜßE"); // ß has no capital in simple folding
    m.run();
    EXPECT_EQ(shownMessage(m), 0);
    EXPECT_EQ(m.screen->rowText(13, 1, 11), "Subj: Grüße");
}

TEST(FindOther, AMatchInAMimeMessageShowsTheDecodedTextAlsoFromTheRawView) {
    // "Meet me at the lighthouse" in base64.
    TestFile mime(mailMessage({"From: Ann", "Subject: a", "MIME-Version: 1.0",
                               "Content-Type: text/plain; charset=utf-8",
                               "Content-Transfer-Encoding: base64"},
                              {"TWVldCBtZSBhdCB0aGUgbGlnaHRob3VzZQo="}) +
                  mailMessage({"From: Bob", "Subject: b"}, {"nothing"}));
    MailApp m;
    m.open(mime.path());
    m.keys({kbCtrlRight, kbCtrlU}); // the second message, in the raw view
    find(m, "LIGHTHOUSE", {kbAltB});
    m.run();
    EXPECT_EQ(shownMessage(m), 0);
    EXPECT_EQ(m.screen->rowText(bodyTop, 1, 25), "Meet me at the lighthouse");
    // "lighthouse", bytes 15 to 24 of the line, from the body's column 1.
    EXPECT_EQ(m.screen->attrAt(16, bodyTop), markedColor);
    EXPECT_EQ(m.screen->attrAt(25, bodyTop), markedColor);
    EXPECT_EQ(m.screen->attrAt(15, bodyTop), textColor);
    EXPECT_EQ(m.screen->attrAt(26, bodyTop), textColor);
    EXPECT_FALSE(m.window<TMsgWindow>()->body->raw());
}

// A mailbox whose one match lies past what is searched at once: the workers look for it
// while the program reads the keyboard.
class LongFindTest : public ::testing::Test {
protected:
    static std::string manyMessages() {
        std::string out;
        for (int k = 0; k < 400; ++k) {
            char number[16];
            std::snprintf(number, sizeof number, "%03d", k);
            out += mailMessage(
                {std::string("From: W ") + number, std::string("Subject: S ") + number},
                {"a line of " + std::string(number), k == 300 ? "the needle is here" : "hay"});
        }
        return out;
    }
    TestFile mailbox{manyMessages()};
};

TEST_F(LongFindTest, FoundByTheWorkers) {
    MailApp m;
    m.open(mailbox.path());
    find(m, "needle", {kbAltB});
    m.run();
    EXPECT_EQ(shownMessage(m), 300);
    EXPECT_EQ(m.screen->attrAt(5, bodyTop + 1), markedColor);
}

TEST_F(LongFindTest, EscStopsTheSearchAndTheMessageStays) {
    MailApp m;
    m.open(mailbox.path());
    m.keys({kbCtrlRight});
    find(m, "needle", {kbAltB});
    m.screen->pushKey(kbEsc);
    m.run();
    EXPECT_EQ(shownMessage(m), 1);
    EXPECT_EQ(m.rows(0, 25).find("Not found."), std::string::npos);
}

TEST_F(LongFindTest, KeysTypedDuringTheSearchAreHandledAfterIt) {
    MailApp m;
    m.open(mailbox.path());
    m.keys({kbF6}); // the overview in front
    find(m, "needle", {kbAltB});
    m.screen->pushKey(kbDown);
    m.screen->pushKey(kbDown);
    m.run();
    // Found first, then moved on twice.
    EXPECT_EQ(m.window<TMsgSelectorWindow>()->selector->focused, 302);
    EXPECT_EQ(shownMessage(m), 302);
}

} // namespace
