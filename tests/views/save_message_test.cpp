/*
 * Checks saving a message to a text file, plain or quoted, through the file dialog itself. Text,
 * keys and actions are queued on the screen first; save() then opens the dialog, which works
 * through that queue until it closes, so a test queues its whole script before it calls save().
 * Afterwards the test compares the bytes of the file in the fixture's temporary directory and the
 * message boxes noted on the way. Cases that need another user or could hang run in a child
 * process and report through its result.
 */
#include "views/save_message.h"

#include "tests/support/app_harness.h"
#include "tests/support/child_process.h"
#include "tests/support/mailbox_fixture.h"
#include "tests/support/shown_box.h"
#include "tests/support/temp_dir.h"
#include "tv/button.h"
#include "tv/file_dialog.h"
#include "tv/history.h"
#include "tv/input_line.h"
#include "tv/keys.h"
#include "tv/label.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

enum class SaveForm { plain, quoted };

const std::string headers = "From: Bob Example <bob@example.org>\n"
                            "Date: Tue, 5 Mar 1996 10:00:00 +0100\n"
                            "Subject: Lunch\n";
const std::string body = "Hello Ann,\n    noon?\n";
// Content-Length counts the body with single line feeds, 11 + 10 = 21, although each line end is
// saved as two bytes. The blank line at the end keeps messages appended later apart.
const std::string plainText = "From: Bob Example <bob@example.org>\r\n"
                              "Date: Tue, 5 Mar 1996 10:00:00 +0100\r\n"
                              "Subject: Lunch\r\n"
                              "Content-Length: 21\r\n"
                              "\r\n"
                              "Hello Ann,\r\n"
                              "    noon?\r\n"
                              "\r\n";
// The leading blank line sets the quote apart from text already in the file. Date and author are
// the header values as they stand, and a line's own indentation survives behind "> ".
const std::string quotedText = "\r\n"
                               "On Tue, 5 Mar 1996 10:00:00 +0100\r\n"
                               "Bob Example <bob@example.org> wrote:\r\n"
                               "\r\n"
                               "> Hello Ann,\r\n"
                               ">     noon?\r\n";

class SaveMessageTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so dir exists before messages opens a file in
    // it, and it outlives messages at the end. The wide mode lets the unprivileged child work in
    // the directory.
    SaveMessageTest() : messages(openMailbox(dir, "in.ELM", mailboxMessage(headers, body))) {
        ::chmod(dir.path().c_str(), 0777);
    }

    // Types a name into the dialog's input line and presses Enter.
    void choose(const std::string& name) {
        app.screen.pushText(name);
        app.screen.pushKey(kbEnter);
    }
    void save(SaveForm form) {
        if (form == SaveForm::plain)
            saveMessage(*messages, 0);
        else
            saveMessageQuoted(*messages, 0);
    }
    // Notes the message box that comes up and answers it with Enter.
    void answerBox() {
        // A box can be read only while it is up, so this action is queued ahead of the Enter that
        // closes it.
        app.screen.pushAction([this] { boxes.push_back(topBox()); });
        app.screen.pushKey(kbEnter);
    }

    TestApp app;
    TempDir dir;
    std::unique_ptr<TMessagesCollection> messages;
    std::vector<ShownBox> boxes;
};

TEST_F(SaveMessageTest, TheDialogsAskForATextFile) {
    struct Case {
        SaveForm form;
        const char* title;
    };
    for (Case c : {Case{SaveForm::plain, "Save message"}, Case{SaveForm::quoted, "Save quoted"}}) {
        std::vector<std::string> seen;
        // Runs inside save(), while the dialog is open. A failed ASSERT leaves only this lambda;
        // the Esc queued after it still closes the dialog.
        app.screen.pushAction([&] {
            auto* dialog = dynamic_cast<TFileDialog*>(TView::theTopView);
            ASSERT_NE(dialog, nullptr);
            seen.push_back(dialog->title);
            seen.push_back(dialog->wildCard);
            seen.push_back(dialog->fileName->text());
            dialog->forEach([&](TView* v) {
                if (auto* label = dynamic_cast<TLabel*>(v);
                    label && label->link == dialog->fileName)
                    seen.push_back(label->text);
                if (auto* history = dynamic_cast<THistory*>(v))
                    seen.push_back("history " + std::to_string(history->historyId));
                if (auto* button = dynamic_cast<TButton*>(v))
                    seen.push_back(button->title + " " + std::to_string(button->command));
            });
        });
        app.screen.pushKey(kbEsc);
        save(c.form);
        // Front to back: the buttons inserted last come first.
        EXPECT_EQ(seen, (std::vector<std::string>{c.title, "*.TXT", "*.TXT", "Cancel 11",
                                                  "O~K~ 1001", "history 2", "Select a text file"}));
    }
}

TEST_F(SaveMessageTest, SaveAppendsThePlainMessageAndTwiceAppendsTwice) {
    // The name is given without an extension and the file gets .TXT; no bare "notes" may appear
    // beside it.
    choose(dir.path() + "/notes");
    save(SaveForm::plain);
    EXPECT_EQ(dir.read("notes.TXT"), plainText);
    choose(dir.path() + "/notes");
    save(SaveForm::plain);
    EXPECT_EQ(dir.read("notes.TXT"), plainText + plainText);
    EXPECT_FALSE(dir.exists("notes"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SaveMessageTest, SaveQuotedAppendsTheQuotedMessageAfterWhatWasThere) {
    dir.write("old.TXT", "earlier notes\r\n");
    choose(dir.path() + "/old.TXT");
    save(SaveForm::quoted);
    EXPECT_EQ(dir.read("old.TXT"), "earlier notes\r\n" + quotedText);
}

TEST_F(SaveMessageTest, AMessageWithoutDateAndAuthorIsAttributedToYou) {
    // With neither field, the single line "You wrote:" replaces the date line and the author line.
    messages = openMailbox(dir, "plain.ELM", mailboxMessage("Subject: x\n", "text\n"));
    choose(dir.path() + "/q");
    save(SaveForm::quoted);
    EXPECT_EQ(dir.read("q.TXT"), "\r\nYou wrote:\r\n\r\n> text\r\n");
}

TEST_F(SaveMessageTest, AFileChosenInTheListIsAppendedTo) {
    dir.write("list.TXT", "");
    char saved[PATH_MAX];
    // The dialog lists the current directory, so the test moves into dir, where list.TXT is the
    // only match, and goes back before it checks the file.
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    // Space on an entry of the list ends the dialog with OK, not with the Open command.
    // Moving in the list puts the focused name into the input line.
    app.screen.pushKey(kbTab);
    app.screen.pushKey(kbDown);
    app.screen.pushKey(kbUp);
    app.screen.pushKey(' ');
    save(SaveForm::quoted);
    ASSERT_EQ(::chdir(saved), 0);
    EXPECT_EQ(dir.read("list.TXT"), quotedText);
}

TEST_F(SaveMessageTest, CancellingWritesNothing) {
    app.screen.pushText(dir.path() + "/none");
    app.screen.pushKey(kbEsc);
    save(SaveForm::plain);
    app.screen.pushText(dir.path() + "/none");
    app.screen.pushKey(kbAltF3);
    save(SaveForm::quoted);
    EXPECT_FALSE(dir.exists("none.TXT"));
    EXPECT_TRUE(boxes.empty());
    // Each dialog took its text and its closing key, and no box came up to need another.
    EXPECT_EQ(app.screen.pendingEvents(), 0u);
}

TEST_F(SaveMessageTest, AFileThatCannotBeWrittenGivesWriteFailed) {
    // A full disk: the file opens, the writing fails.
    ASSERT_EQ(::symlink("/dev/full", dir.file("full.TXT").c_str()), 0);
    choose(dir.path() + "/full");
    answerBox();
    save(SaveForm::plain);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Write failed"}}));

    // A file of someone else, in an unprivileged child.
    dir.write("theirs.TXT", "theirs\r\n");
    ASSERT_EQ(::chmod(dir.file("theirs.TXT").c_str(), 0644), 0);
    // Root may write whatever the mode says, so 0644 refuses only a child without privileges. What
    // the child notes in boxes stays in the child, hence the verdict as 0 or 1; the clear drops
    // the box noted in the first half.
    const int result = runUnprivileged([&] {
        boxes.clear();
        choose(dir.path() + "/theirs.TXT");
        answerBox();
        save(SaveForm::quoted);
        return boxes == std::vector<ShownBox>{{"Error", "Write failed"}} ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dir.read("theirs.TXT"), "theirs\r\n");
}

TEST_F(SaveMessageTest, APipeWithoutAReaderGivesWriteFailedAtOnce) {
    // Opening a FIFO for writing would wait for a reader that never comes: the program would
    // hang in the dialog's place. In a child, so that a hang ends as a failure.
    ASSERT_EQ(::mkfifo(dir.file("pipe.TXT").c_str(), 0600), 0);
    const int result = runInChild(
        [&] {
            choose(dir.path() + "/pipe.TXT");
            answerBox();
            save(SaveForm::plain);
            return boxes == std::vector<ShownBox>{{"Error", "Write failed"}} ? 0 : 1;
        },
        30);
    EXPECT_EQ(result, 0);
}

} // namespace
