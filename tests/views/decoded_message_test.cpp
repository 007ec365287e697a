// The message window on MIME messages: the decoded text, the raw view, saving what is shown,
// quoting the decoded text, and the Attachments dialog with its saving of a part.

#include "mailbox_fixture.h"

#include "tests/support/child_process.h"
#include "tests/support/shown_box.h"
#include "tests/support/temp_dir.h"
#include "tv/cell_text.h"
#include "tv/file_dialog.h"
#include "tv/input_line.h"
#include "tv/keys.h"
#include "views/attachments_dialog.h"
#include "views/part_list.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace views_test;

const std::vector<std::string> mimeHeader = {"From: Ann <ann@x.org>", "Subject: Decoded",
                                             "MIME-Version: 1.0",
                                             "Content-Type: multipart/mixed; boundary=XX"};
const std::vector<std::string> mimeBody = {
    "--XX",
    "Content-Type: text/plain; charset=iso-8859-1",
    "Content-Transfer-Encoding: quoted-printable",
    "",
    "caf=E9 au lait",
    "> quoted =3D line",
    "--XX",
    "Content-Type: application/octet-stream; name=\"../../.bashrc\"",
    "Content-Transfer-Encoding: base64",
    "",
    "YWxpYXMgbHM9J3JtIC1yZiB+Jwo=",
    "--XX--"};
const std::string attachment = "alias ls='rm -rf ~'\n";

// Message 0 is the MIME one, message 1 has no MIME field and keeps its bytes.
std::string mailbox() {
    return mailMessage(mimeHeader, mimeBody) +
           mailMessage({"From: Bob <bob@y.org>", "Subject: Plain"}, {"caf=E9 stays", "=?x?="});
}

// A text padded with blanks to the 78 cells inside a full-width window.
std::string row(const std::string& text) {
    return text + std::string(static_cast<std::size_t>(78 - cellWidth(text)), ' ');
}

// What the body's "Content-Length: " counts: each line with its line end.
std::size_t bodyBytes() {
    std::size_t bytes = 0;
    for (const std::string& line : mimeBody) {
        bytes += line.size() + 1;
    }
    return bytes;
}

std::string rawMark(const MailApp& m) {
    return m.screen->rowText(9, 76, 3);
}

class DecodedMessageTest : public ::testing::Test {
protected:
    // Notes each message box that comes up and answers it with the key.
    void answerBox(std::uint16_t key) {
        o.m.screen->pushAction([this] { boxes.push_back(topBox()); });
        o.m.screen->pushKey(key);
    }
    // In the file dialog that comes up: notes the name offered, then saves to `path`.
    void saveTo(const std::string& path) {
        o.m.screen->pushAction([this, path] {
            auto* dialog = dynamic_cast<TFileDialog*>(TView::theTopView);
            ASSERT_NE(dialog, nullptr);
            offered.push_back(dialog->fileName->text());
            wildCards.push_back(dialog->wildCard);
            dialog->fileName->setText(path);
        });
        o.m.screen->pushKey(kbEnter);
    }
    // Attachments from the menu, the list's lines read, the focused part saved.
    void saveAttachment(const std::string& path) {
        o.m.screen->pushKey(kbAltM);
        o.m.screen->pushKey('m');
        o.m.screen->pushAction([this] {
            auto* dialog = dynamic_cast<TAttachmentsDialog*>(TView::theTopView);
            ASSERT_NE(dialog, nullptr);
            listed = dialog->focusedPart() != nullptr ? dialog->focusedPart()->type : "(none)";
        });
        o.m.screen->pushKey(kbEnter);
        saveTo(path);
    }

    OpenedMailbox o{mailbox()};
    TempDir dir;
    std::vector<ShownBox> boxes;
    std::vector<std::string> offered;
    std::vector<std::string> wildCards;
    std::string listed;
};

TEST_F(DecodedMessageTest, AMimeMessageShowsItsDecodedText) {
    EXPECT_EQ(bodyRow(o.m, 0), row("café au lait"));
    EXPECT_EQ(bodyRow(o.m, 1), row("> quoted = line"));
    EXPECT_EQ(bodyRow(o.m, 2), row(""));
    EXPECT_EQ(bodyRow(o.m, 3), row("[2] application/octet-stream  ../../.bashrc  20 B"));
    EXPECT_EQ(bodyRow(o.m, 4), row(""));
    // Quoted lines are coloured as ever.
    EXPECT_EQ(o.m.screen->attrAt(1, 15), 0x1A);
    EXPECT_EQ(o.m.screen->attrAt(1, 14), 0x1E);
    EXPECT_EQ(rawMark(o.m), "   ");
    // The scroll range is the decoded text's: four lines, nothing to scroll.
    EXPECT_EQ(o.message()->body->limit.y, 4);
}

TEST_F(DecodedMessageTest, AMessageWithoutMimeFieldsKeepsItsBytes) {
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(bodyRow(o.m, 0), row("caf=E9 stays"));
    EXPECT_EQ(bodyRow(o.m, 1), row("=?x?="));
}

TEST_F(DecodedMessageTest, TheRawViewShowsTheFilesLinesUntilSwitchedBack) {
    o.m.keys({kbCtrlU});
    EXPECT_EQ(bodyRow(o.m, 0), row("--XX"));
    EXPECT_EQ(bodyRow(o.m, 4), row("caf=E9 au lait"));
    EXPECT_EQ(rawMark(o.m), "Raw");
    EXPECT_EQ(o.m.screen->rowText(9, 1, 12), "Message: 1/2");
    EXPECT_EQ(o.message()->body->limit.y, 12);
    // It stays on for the next message, and for the way back.
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(rawMark(o.m), "Raw");
    EXPECT_EQ(bodyRow(o.m, 0), row("caf=E9 stays"));
    o.m.keys({kbCtrlLeft});
    EXPECT_EQ(bodyRow(o.m, 0), row("--XX"));
    // From the menu too, back to the decoded text from the top.
    o.m.keys({kbDown, kbDown});
    o.m.keys({kbAltM, 'w'});
    EXPECT_EQ(rawMark(o.m), "   ");
    EXPECT_EQ(bodyRow(o.m, 0), row("café au lait"));
    EXPECT_EQ(o.message()->body->delta.y, 0);
}

TEST_F(DecodedMessageTest, SaveWritesWhatTheWindowShows) {
    const std::string header = "From: Ann <ann@x.org>\r\nSubject: Decoded\r\nMIME-Version: 1.0\r\n"
                               "Content-Type: multipart/mixed; boundary=XX\r\n"
                               "Content-Length: " +
                               std::to_string(bodyBytes()) + "\r\n\r\n";
    o.m.screen->pushKey(kbF2);
    saveTo(dir.path() + "/decoded");
    o.m.run();
    EXPECT_EQ(dir.read("decoded.TXT"),
              header + "café au lait\r\n> quoted = line\r\n\r\n"
                       "[2] application/octet-stream  ../../.bashrc  20 B\r\n\r\n");
    o.m.keys({kbCtrlU});
    o.m.screen->pushKey(kbF2);
    saveTo(dir.path() + "/raw");
    o.m.run();
    std::string raw = header;
    for (const std::string& line : mimeBody) {
        raw += line + "\r\n";
    }
    EXPECT_EQ(dir.read("raw.TXT"), raw + "\r\n");
}

TEST_F(DecodedMessageTest, SaveQuotedQuotesTheDecodedTextAlsoInTheRawView) {
    const std::string quoted = "\r\nAnn <ann@x.org> wrote:\r\n\r\n> café au lait\r\n"
                               "> > quoted = line\r\n> \r\n"
                               "> [2] application/octet-stream  ../../.bashrc  20 B\r\n";
    o.m.screen->pushKey(kbCtrlF2);
    saveTo(dir.path() + "/q1");
    o.m.run();
    EXPECT_EQ(dir.read("q1.TXT"), quoted);
    o.m.keys({kbCtrlU});
    o.m.screen->pushKey(kbCtrlF2);
    saveTo(dir.path() + "/q2");
    o.m.run();
    EXPECT_EQ(dir.read("q2.TXT"), quoted);
}

TEST_F(DecodedMessageTest, APartIsSavedExactlyAsItsDecodedBytes) {
    saveAttachment(dir.path() + "/first");
    o.m.run();
    EXPECT_EQ(listed, "text/plain");
    ASSERT_EQ(offered.size(), 1u);
    // A part without a file name is offered by its number.
    EXPECT_EQ(offered[0], "part1");
    EXPECT_EQ(wildCards[0], "*");
    EXPECT_TRUE(boxes.empty());
    // The text part, first in the list, in its own character set: no CR LF, no ".TXT".
    EXPECT_EQ(dir.read("first"), "caf\xE9 au lait\n> quoted = line");
}

TEST_F(DecodedMessageTest, TheAttachmentIsOfferedUnderItsReducedName) {
    o.m.screen->pushKey(kbAltM);
    o.m.screen->pushKey('m');
    o.m.screen->pushKey(kbDown);
    o.m.screen->pushKey(kbEnter);
    saveTo(dir.path() + "/part");
    o.m.run();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], "_bashrc");
    EXPECT_EQ(dir.read("part"), attachment);
}

TEST_F(DecodedMessageTest, AnExistingFileIsOverwrittenOnlyOnYes) {
    dir.write("kept", "mine");
    saveAttachment(dir.path() + "/kept");
    answerBox(kbEnter); // No is the default
    o.m.run();
    EXPECT_EQ(dir.read("kept"), "mine");
    saveAttachment(dir.path() + "/kept");
    answerBox('y');
    o.m.run();
    EXPECT_EQ(dir.read("kept"), "caf\xE9 au lait\n> quoted = line");
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Confirm", "File exists. Overwrite?"},
                                            {"Confirm", "File exists. Overwrite?"}}));
}

TEST_F(DecodedMessageTest, ALinkIsNotWrittenThrough) {
    dir.write("target", "untouched");
    ASSERT_EQ(::symlink(dir.file("target").c_str(), dir.file("link").c_str()), 0);
    saveAttachment(dir.path() + "/link");
    answerBox('y');
    answerBox(kbEnter);
    o.m.run();
    EXPECT_EQ(dir.read("target"), "untouched");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1],
              (ShownBox{"Error", "Was not able to write into the file:\n" + dir.path() + "/link"}));
    struct stat info {};
    EXPECT_EQ(::lstat(dir.file("link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST_F(DecodedMessageTest, AFailedWriteIsReportedAndWhatItWroteRemoved) {
    // A full disk.
    ASSERT_EQ(::symlink("/dev/full", dir.file("full").c_str()), 0);
    saveAttachment(dir.path() + "/full");
    answerBox('y');
    answerBox(kbEnter);
    o.m.run();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Was not able to write into the file:\n" + dir.path() + "/full");
    // A directory that the user may not write, in an unprivileged child.
    ::chmod(dir.path().c_str(), 0755);
    const int result = runUnprivileged([&] {
        boxes.clear();
        saveAttachment(dir.path() + "/denied");
        answerBox(kbEnter);
        o.m.run();
        return boxes == std::vector<ShownBox>{{"Error", "Was not able to write into the file:\n" +
                                                            dir.path() + "/denied"}}
                   ? 0
                   : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(dir.exists("denied"));
}

TEST_F(DecodedMessageTest, APartTheShrunkMailboxNoLongerHoldsIsNotSavedHalf) {
    // The mailbox loses its end after the message was shown: the attachment is cut. Before the
    // program looks at the file again (no time passes but the script's).
    o.m.screen->idleLimitMs = 0;
    const std::string whole = mailbox();
    ASSERT_EQ(::truncate(o.file.path().c_str(), static_cast<off_t>(whole.find("YWxp") + 8)), 0);
    // What is shown stays as it was decoded.
    o.m.run();
    EXPECT_EQ(bodyRow(o.m, 3), row("[2] application/octet-stream  ../../.bashrc  20 B"));
    o.m.screen->pushKey(kbAltM);
    o.m.screen->pushKey('m');
    o.m.screen->pushKey(kbDown);
    o.m.screen->pushKey(kbEnter);
    saveTo(dir.path() + "/cut");
    answerBox(kbEnter);
    o.m.run();
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Was not able to write into the file:\n" +
                                                          dir.path() + "/cut"}}));
    EXPECT_FALSE(dir.exists("cut"));
    // Shown again, the message is what the file holds now; the other one is as it was.
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(bodyRow(o.m, 0), row(""));
    o.m.keys({kbCtrlLeft});
    EXPECT_EQ(bodyRow(o.m, 0), row("café au lait"));
    EXPECT_EQ(bodyRow(o.m, 3), row("[2] application/octet-stream  ../../.bashrc  6 B"));
}

} // namespace
