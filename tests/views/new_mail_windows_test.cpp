// The windows of a mailbox whose file changed, after the program's look at it: new mail joins
// at its place and every window keeps its message, the status line telling of it until the
// next key; a file read anew shows its first message in the windows where they are; a file
// that is gone closes them.

#include "mailbox_fixture.h"

#include "app/mailbox_watch.h"
#include "app/my_status_line.h"
#include "tv/keys.h"
#include "tv/status_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace views_test;

std::string letter(const std::string& sender, const std::vector<std::string>& body) {
    return mailMessage(
        {"From: " + sender, "Sender: " + sender + "@x.org", "Subject: From " + sender}, body);
}

std::string fileName(const OpenedMailbox& o) {
    return std::filesystem::path(o.file.path()).filename().string();
}

void append(const OpenedMailbox& o, const std::string& bytes) {
    std::ofstream(o.file.path(), std::ios::binary | std::ios::app) << bytes;
}

void follow() {
    followMailboxFiles(dynamic_cast<TMyStatusLine*>(TProgram::statusLine));
}

// The program's look at the files, from inside its loop.
void look(OpenedMailbox& o) {
    o.m.screen->pushAction(follow);
    o.m.run();
}

// The same when it shows a box: the screen while the box is up; Enter closes it.
std::string lookWithBox(OpenedMailbox& o) {
    std::string shown;
    o.m.screen->pushAction([&] {
        o.m.screen->pushAction([&] { shown = o.m.rows(0, 25); });
        o.m.screen->pushKey(kbEnter);
        follow();
    });
    o.m.run();
    return shown;
}

// The status line without the blanks after its text.
std::string statusRow(const OpenedMailbox& o) {
    std::string row = o.m.row(24);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// Two messages, b and d; the overview on d.
struct TwoLetters : OpenedMailbox {
    TwoLetters()
        : OpenedMailbox(letter("b", {"b body"}) + letter("d", {"d one", "d two", "d three"})) {
        m.keys({kbAltO, kbDown, kbAltV});
    }
};

TEST(NewMailWindowsTest, NewMailJoinsAtItsPlaceAndEveryWindowKeepsItsMessage) {
    TwoLetters o;
    ASSERT_EQ(o.message()->body->current, 1);
    o.m.keys({kbAltH, kbAltV}); // a header window too
    ASSERT_NE(o.header(), nullptr);
    append(o, letter("a", {"a body"}) + letter("c", {"c body"}));
    look(o);
    // d is now the fourth of four, in the overview, the strip, the body and the header.
    EXPECT_EQ(o.overview()->selector->focused, 3);
    EXPECT_EQ(o.message()->body->current, 3);
    EXPECT_EQ(o.header()->headView->current, 3);
    EXPECT_EQ(o.m.screen->rowText(9, 1, 12), "Message: 4/4");
    EXPECT_EQ(bodyRow(o.m, 0), padded("d one"));
    EXPECT_EQ(statusRow(o), " Alt-F3 Close │ New mail in " + fileName(o));
    // The new ones are there, at their places: a first.
    o.m.keys({kbCtrlPgUp});
    EXPECT_EQ(bodyRow(o.m, 0), padded("d one")) << "Ctrl-PgUp scrolls the body, not the list";
    o.m.keys({kbCtrlLeft, kbCtrlLeft, kbCtrlLeft});
    EXPECT_EQ(bodyRow(o.m, 0), padded("a body"));
    EXPECT_EQ(o.m.screen->rowText(9, 1, 12), "Message: 1/4");
    // Until the next key.
    EXPECT_EQ(statusRow(o), " Alt-F3 Close │ Wrenquill");
}

TEST(NewMailWindowsTest, AMessageCutShortGrowsWhereItIsScrolledToWithoutANewMailHint) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 40; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    const std::string whole = letter("b", lines);
    OpenedMailbox o(whole.substr(0, whole.find("line 20")));
    o.m.keys({kbDown, kbDown});
    ASSERT_EQ(bodyRow(o.m, 0), padded("line 3"));
    append(o, whole.substr(whole.find("line 20")));
    look(o);
    EXPECT_EQ(bodyRow(o.m, 0), padded("line 3")) << "the place scrolled to stays";
    o.m.keys({kbCtrlPgDn});
    EXPECT_EQ(bodyRow(o.m, 8), padded("line 40"));
    EXPECT_EQ(o.m.screen->rowText(9, 1, 12), "Message: 1/1");
    EXPECT_EQ(statusRow(o), " Alt-F3 Close │ Wrenquill");
}

TEST(NewMailWindowsTest, AnUnchangedFileChangesNothing) {
    TwoLetters o;
    const std::string before = o.m.rows(1, 24);
    look(o);
    EXPECT_EQ(o.m.rows(1, 24), before);
    EXPECT_EQ(o.message()->body->current, 1);
}

// Written anew in place (longer than it was), as an editor or a tool that rewrites mailboxes
// may do: read anew.
TEST(NewMailWindowsTest, AFileWrittenAnewIsReadAnewAndTheWindowsShowItsFirstMessage) {
    TwoLetters o;
    const TRect overviewBounds = o.overview()->getBounds();
    const TRect messageBounds = o.message()->getBounds();
    std::filesystem::resize_file(o.file.path(), 0);
    append(o, letter("e", {"e body"}) + letter("f", {"f body"}) + letter("g", {"g body"}));
    const std::string shown = lookWithBox(o);
    // The box's text, as it wraps: NAME changed on disk and is opened again.
    EXPECT_NE(shown.find(fileName(o) + " changed on disk"), std::string::npos) << shown;
    EXPECT_NE(shown.find("and is opened again."), std::string::npos) << shown;
    EXPECT_EQ(o.overview()->selector->focused, 0);
    EXPECT_EQ(o.message()->body->current, 0);
    EXPECT_EQ(o.m.screen->rowText(9, 1, 12), "Message: 1/3");
    EXPECT_EQ(bodyRow(o.m, 0), padded("e body"));
    EXPECT_EQ(o.overview()->getBounds(), overviewBounds);
    EXPECT_EQ(o.message()->getBounds(), messageBounds);
}

TEST(NewMailWindowsTest, AFileThatIsGoneClosesItsWindows) {
    TwoLetters o;
    std::remove(o.file.path().c_str());
    const std::string shown = lookWithBox(o);
    // NAME is gone or holds no message.
    EXPECT_NE(shown.find(fileName(o) + " is gone or holds"), std::string::npos) << shown;
    EXPECT_NE(shown.find("no message."), std::string::npos) << shown;
    EXPECT_TRUE(o.m.windows().empty());
}

// Only the mailbox whose file changed follows it.
TEST(NewMailWindowsTest, TheOtherMailboxesStayAsTheyAre) {
    TwoLetters o;
    TestFile second(letter("x", {"x body"}) + letter("y", {"y body"}));
    auto mailbox =
        std::make_shared<TMessagesCollection>(second.path(), lowMemory, &EncodedWords::decode);
    showMailbox(*o.m.app, mailbox);
    o.m.run();
    append(o, letter("a", {"a body"}));
    look(o);
    EXPECT_EQ(o.message()->body->current, 2);
    const auto* secondMessage = find<TMsgWindow>(o.m, mailbox.get());
    ASSERT_NE(secondMessage, nullptr);
    EXPECT_EQ(secondMessage->body->current, 0);
    EXPECT_EQ(mailbox->messageCount(), 2);
}

// The program looks by itself, on its wake once a second; never while a dialog is up or
// another loop runs inside the handling of an event (a window being moved with Ctrl-F5), and
// at the first wake after it.
TEST(NewMailWindowsTest, TheProgramLooksOnItsWakeButNotWhileADialogOrDragIsUp) {
    TwoLetters o;
    o.m.screen->idleLimitMs = 0; // time passes only where the test lets it
    // A second passes and the program finds no input: its idle step, where the timers fire,
    // runs in whichever loop waits then.
    const auto second = [&o] {
        o.m.screen->pushAction([&o] {
            o.m.screen->advanceClock(1000);
            TProgram::application->idle();
        });
    };
    append(o, letter("a", {"a body"}));
    second();
    o.m.keys({'x'});
    EXPECT_EQ(o.mailbox->messageCount(), 3) << "the wake looked";
    EXPECT_EQ(o.message()->body->current, 2);

    for (std::uint16_t opens : {kbF3, kbShiftF1, kbCtrlF5}) {
        SCOPED_TRACE(opens);
        const std::int32_t before = o.mailbox->messageCount();
        append(o, letter("c" + std::to_string(before), {"c body"}));
        o.m.screen->pushKey(opens);
        second();
        o.m.screen->pushKey('x');
        second();
        o.m.screen->pushKey('x');
        std::int32_t countInside = -1;
        o.m.screen->pushAction([&] { countInside = o.mailbox->messageCount(); });
        o.m.screen->pushKey(opens == kbCtrlF5 ? kbEnter : kbEsc);
        o.m.run();
        EXPECT_EQ(countInside, before) << "no look while it was up";
        second();
        o.m.keys({'x'});
        EXPECT_EQ(o.mailbox->messageCount(), before + 1) << "the first wake after it looked";
    }
}

} // namespace
