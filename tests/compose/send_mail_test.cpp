/*
 * Drives the whole way from the send dialog to the queued message. Keys, box answers and actions
 * are queued on the test screen first; sendMail then runs the dialog, which uses them up in order,
 * checks the recipients, writes the numbered file, starts the editor, appends the trailer and adds
 * one line to distrib.x. The tests then look at the files, the recorded boxes and the programs
 * that were run. A queue that does not match the boxes that really open sends later keys to the
 * wrong place, so its order matters.
 */
#include "compose/send_mail.h"

#include "base/alias_table.h"
#include "compose/send_mail_dialog.h"
#include "compose_fixture.h"
#include "tv/button.h"
#include "tv/commands.h"
#include "tv/input_line.h"
#include "tv/keys.h"
#include "tv/label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Appended after the editor has finished; the expected files therefore end with it, while the
// copies that an editor takes do not contain it.
const std::string trailer = "\r\n\r\nMessage written offline on March 5, 1996";
const std::string note = "Note: This e-mail address is used by more people.\r\n"
                         "This mail is by Ann Example\r\n\r\n";

class SendMailTest : public ComposeTest {
protected:
    // Runs once for the suite; its tests share these two aliases. The second one holds a comma and
    // a blank, which shows whether alias text is passed on unchanged.
    static void SetUpTestSuite() {
        addAlias("SendBob", "bob@example.org");
        addAlias("SendTeam", "bob@example.org, carol@example.org");
    }

    std::string script() const { return sent("distrib.x"); }

    // Runs code while the dialog is up, then cancels it.
    void whileTheDialogIsUp(const std::function<void(TSendMailDialog&)>& check,
                            const char* presetTo = nullptr, const char* presetSubject = nullptr) {
        // The action is queued before Esc, so the dialog is still open when it runs. Keys that a
        // test pushed before calling this are handled earlier still, and check sees their effect.
        // A failed ASSERT inside the action leaves only the action; seen then stays false and the
        // last line reports it.
        bool seen = false;
        app->screen.pushAction([&] {
            auto* dialog = dynamic_cast<TSendMailDialog*>(TView::theTopView);
            ASSERT_NE(dialog, nullptr);
            check(*dialog);
            seen = true;
        });
        app->screen.pushKey(kbEsc);
        sendMail(*app, presetTo, presetSubject);
        EXPECT_TRUE(seen);
    }
};

// What a view of the dialog is, where it lies and what it says.
std::string describe(TView* v) {
    // The bounds are relative to the owner, so the texts do not depend on where the dialog lies on
    // the screen.
    const TRect r = v->getBounds();
    std::string where = std::to_string(r.a.x) + "," + std::to_string(r.a.y) + "," +
                        std::to_string(r.b.x) + "," + std::to_string(r.b.y);
    if (auto* input = dynamic_cast<TInputLine*>(v))
        return "input " + where + " max " + std::to_string(input->characterLimit()) + " characters";
    // A label is described with the index of the control it is linked to, so a label tied to the
    // wrong field shows even if it is drawn in the right place.
    if (auto* label = dynamic_cast<TLabel*>(v))
        return "label " + where + " " + label->text + " -> " +
               std::to_string(label->owner->indexOf(label->link));
    if (auto* button = dynamic_cast<TButton*>(v))
        return "button " + where + " " + button->title + " " + std::to_string(button->command) +
               (button->flags & bfDefault ? " default" : "");
    return "other";
}

TEST_F(SendMailTest, TheDialogHoldsItsControlsWhereTheyBelong) {
    whileTheDialogIsUp([](TSendMailDialog& dialog) {
        EXPECT_EQ(dialog.title, "Send mail");
        // Centred on the 80 x 25 screen.
        EXPECT_EQ(dialog.getBounds(), TRect(5, 7, 75, 17));
        // There are seven views with the frame, which is at index 6. The loop starts at count() -
        // 2, which is 5, to leave the frame out, and goes down to 0, the view inserted last.
        std::vector<std::string> views;
        // Back to front is the order of insertion; the frame is at the back.
        for (int i = dialog.count() - 2; i >= 0; --i)
            views.push_back(describe(dialog.at(i)));
        // Labels name their control by its index from the front (the frame is at 6).
        EXPECT_EQ(views, (std::vector<std::string>{
                             "input 10,2,68,3 max 57 characters",
                             "label 1,2,10,3 ~T~o: -> 5",
                             "input 10,4,68,5 max 59 characters",
                             "label 1,4,10,5 ~S~ubject: -> 3",
                             "button 20,7,30,9 ~O~K 10 default",
                             "button 40,7,50,9 Cancel 11",
                         }));
        EXPECT_EQ(dialog.current, dialog.toField);
    });
}

TEST_F(SendMailTest, TheDialogIsDrawnCentredWithItsTitleAndLabels) {
    std::vector<std::string> rows;
    app->screen.pushAction([&] {
        // The screen is flushed first so that the rows read below hold the dialog as drawn. Rows 7
        // to 16 and 70 columns from column 5 are exactly its rectangle, so rows[n] is row n of the
        // dialog.
        app->flushScreen();
        for (int y = 7; y <= 16; ++y)
            rows.push_back(app->screen.rowText(y, 5, 70));
    });
    app->screen.pushKey(kbEsc);
    sendMail(*app);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_TRUE(rows[0].starts_with("╔═[■]")) << rows[0];
    EXPECT_NE(rows[0].find(" Send mail "), std::string::npos) << rows[0];
    EXPECT_TRUE(rows[9].starts_with("╚═") && rows[9].ends_with("═╝")) << rows[9];
    EXPECT_TRUE(rows[2].starts_with("║ To:     ")) << rows[2];
    EXPECT_TRUE(rows[4].starts_with("║ Subject:")) << rows[4];
    EXPECT_NE(rows[7].find("OK"), std::string::npos) << rows[7];
    EXPECT_NE(rows[7].find("Cancel"), std::string::npos) << rows[7];
}

TEST_F(SendMailTest, TabGoesThroughTheFieldsAndButtonsAndTheLabelsMoveTheFocus) {
    std::vector<std::string> focus;
    // The focus is noted as a short text, a button by its title, so that the whole walk can be
    // compared in one list.
    auto note = [&](TSendMailDialog& d) {
        TView* v = d.current;
        focus.push_back(v == d.toField                         ? "to"
                        : v == d.subjectField                  ? "subject"
                        : dynamic_cast<TButton*>(v) != nullptr ? static_cast<TButton*>(v)->title
                                                               : "?");
    };
    // The queued actions refer to locals of this test, so they have to run while it is still
    // going; sendMail below uses them up.
    auto noteLater = [&] {
        app->screen.pushAction([&] { note(*dynamic_cast<TSendMailDialog*>(TView::theTopView)); });
    };
    noteLater();
    // Four tabs go from To through Subject, OK and Cancel and back to To. After the two Alt keys
    // the focus is on To again, and Shift-Tab wraps backwards to Cancel. With the note taken
    // before the first key that makes eight.
    for (int i = 0; i < 4; ++i) {
        app->screen.pushKey(kbTab);
        noteLater();
    }
    app->screen.pushKey(kbAltS);
    noteLater();
    app->screen.pushKey(kbAltT);
    noteLater();
    app->screen.pushKey(kbShiftTab);
    noteLater();
    app->screen.pushKey(kbEsc);
    sendMail(*app);
    EXPECT_EQ(focus, (std::vector<std::string>{"to", "subject", "~O~K", "Cancel", "to", "subject",
                                               "to", "Cancel"}));
}

TEST_F(SendMailTest, TheFieldsTakeFiftySevenAndFiftyNineCharacters) {
    // Seventy characters are more than either field takes; what goes beyond the limit is dropped
    // and does not run on into the next field.
    app->screen.pushText(std::string(70, 't'));
    app->screen.pushKey(kbTab);
    app->screen.pushText(std::string(70, 's'));
    whileTheDialogIsUp([](TSendMailDialog& dialog) {
        EXPECT_EQ(dialog.toField->text(), std::string(57, 't'));
        EXPECT_EQ(dialog.subjectField->text(), std::string(59, 's'));
    });
}

TEST_F(SendMailTest, TheCapacitiesCountCharactersNotBytes) {
    // The letter takes two bytes in UTF-8, so 57 of them are 114 bytes. A limit counted in bytes
    // would stop at 28 letters.
    std::string e60;
    for (int i = 0; i < 60; ++i)
        e60 += "é";
    const auto times = [](int n, const std::string& piece) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += piece;
        return out;
    };
    app->screen.pushText(e60);
    app->screen.pushKey(kbTab);
    app->screen.pushText(e60);
    whileTheDialogIsUp([&](TSendMailDialog& dialog) {
        EXPECT_EQ(dialog.toField->text(), times(57, "é"));
        EXPECT_EQ(dialog.subjectField->text(), times(59, "é"));
    });
    // Wide characters and four-byte ones count one each too; presets are cut the same way.
    const std::string wide = times(70, "\xE4\xB8\xAD");
    // Fifty-eight of these are 232 bytes. A preset subject is cut to 58 characters, one fewer than
    // can be typed into the same field.
    const std::string smiles = times(70, "\xF0\x9F\x98\x80");
    whileTheDialogIsUp(
        [&](TSendMailDialog& dialog) {
            EXPECT_EQ(dialog.toField->text(), times(57, "\xE4\xB8\xAD"));
            EXPECT_EQ(dialog.subjectField->text(), times(58, "\xF0\x9F\x98\x80"));
        },
        wide.c_str(), smiles.c_str());
}

TEST_F(SendMailTest, PresetsAreCutToFiftySevenAndFiftyEight) {
    const std::string longText(70, 'p');
    whileTheDialogIsUp(
        [](TSendMailDialog& dialog) {
            EXPECT_EQ(dialog.toField->text(), std::string(57, 'p'));
            EXPECT_EQ(dialog.subjectField->text(), std::string(58, 'p'));
        },
        longText.c_str(), longText.c_str());
    // Cut in characters, never inside one.
    const std::string accents = std::string(57, 'x') + "é";
    whileTheDialogIsUp(
        [](TSendMailDialog& dialog) {
            EXPECT_EQ(dialog.toField->text(), std::string(57, 'x'));
            EXPECT_EQ(dialog.subjectField->text(), std::string(57, 'x') + "é");
        },
        accents.c_str(), (std::string(57, 'x') + "éé").c_str());
    whileTheDialogIsUp(
        [](TSendMailDialog& dialog) {
            EXPECT_EQ(dialog.toField->text(), "bob@example.org");
            EXPECT_EQ(dialog.subjectField->text(), "Lunch");
        },
        "bob@example.org", "Lunch");
}

TEST_F(SendMailTest, ANewMessageIsWrittenEditedAndQueued) {
    useLoggingEditor();
    // The name is only for the person typing: the script line gets the bare address from between
    // the angle brackets.
    fillInSendMail("Bob Example <bob@example.org>", "Lunch on Friday");
    sendMail(*app);
    EXPECT_EQ(sent("ANN.001"), "Subject: Lunch on Friday\r\n\r\nBody line.\r\n" + trailer);
    EXPECT_EQ(script(), "mail bob@example.org <ANN.001\r\n");
    EXPECT_EQ(editorLog(), sendPath() + "ANN.001\n");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(scriptUsed());
}

TEST_F(SendMailTest, WithMultiuserTheNoteNamesTheWriter) {
    useLoggingEditor();
    settings.MULTIUSER = true;
    fillInSendMail("bob@example.org", "Lunch");
    sendMail(*app);
    EXPECT_EQ(sent("ANN.001"), "Subject: Lunch\r\n\r\n" + note + "Body line.\r\n" + trailer);
}

TEST_F(SendMailTest, TheEditorFindsOnlyTheSubjectLineWithoutMultiuser) {
    // This editor only copies the file, so the log shows what the user finds on opening it: no
    // note and no trailer yet. As the file itself stays as it was, the question about an unchanged
    // message follows and is answered below.
    useEditor("cp \"$1\" \"$LOG\"");
    fillInSendMail("bob@example.org", "");
    answerBox('y'); // the file was not changed
    sendMail(*app);
    EXPECT_EQ(editorLog(), "Subject: \r\n\r\n");
    EXPECT_EQ(sent("ANN.001"), "Subject: \r\n\r\n" + trailer);
}

TEST_F(SendMailTest, AnAliasIsSentToItsAddressVerbatim) {
    useLoggingEditor();
    fillInSendMail("SendBob", "x");
    sendMail(*app);
    fillInSendMail("SendTeam", "y");
    sendMail(*app);
    EXPECT_EQ(script(), "mail bob@example.org <ANN.001\r\n"
                        "mail bob@example.org, carol@example.org <ANN.002\r\n");
}

TEST_F(SendMailTest, ARecipientWithoutUsableAddressCreatesNothing) {
    useLoggingEditor();
    // "sendbob" is refused because alias names are matched with their case. The last two entries
    // hold commas but no piece between them, so there is nothing to name and the box has its short
    // text.
    for (const char* to :
         {"", "nobody", "bob@", "@example.org", "sendbob", "a@b;rm -rf ~", "x@y$(id)", "-Sx=y@z",
          "a@b`id`", "\"a|b\"@c", "a@b&c", "/tmp/x@y", "+folder@x", "a@b:/tmp", ",", " , "}) {
        boxes.clear();
        fillInSendMail(to, "x");
        answerBox(kbEnter);
        // An invalid address reopens the dialog after the box. Without this Esc, sendMail would
        // still be waiting for input there.
        app->screen.pushKey(kbEsc); // the dialog is back
        sendMail(*app);
        EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Invalid address."}})) << to;
    }
    EXPECT_TRUE(sentNames().empty());
    EXPECT_TRUE(app->screen.programsRun.empty());
    // No number was used up.
    fillInSendMail("bob@example.org", "x");
    sendMail(*app);
    // The address is checked before a number is taken, so the first accepted message still gets
    // ANN.001 after all the refusals.
    EXPECT_TRUE(sentExists("ANN.001"));
}

TEST_F(SendMailTest, CancellingCreatesNothingAndUsesNoNumber) {
    useLoggingEditor();
    app->screen.pushText("bob@example.org");
    app->screen.pushKey(kbEsc);
    sendMail(*app);
    app->screen.pushText("bob@example.org");
    // Three tabs lead from To over Subject and OK to Cancel. Enter then presses the focused
    // button, not the default OK.
    app->screen.pushKey(kbTab);
    app->screen.pushKey(kbTab);
    app->screen.pushKey(kbTab);
    app->screen.pushKey(kbEnter); // on Cancel
    sendMail(*app);
    EXPECT_TRUE(sentNames().empty());
    EXPECT_TRUE(app->screen.programsRun.empty());
    fillInSendMail("bob@example.org", "x");
    sendMail(*app);
    EXPECT_EQ(sentNames(), (std::vector<std::string>{"ANN.001", "distrib.x"}));
}

TEST_F(SendMailTest, AMissingSendDirectoryIsNamedAndNothingIsMade) {
    useLoggingEditor();
    setSetting(settings.SENDPATH, dir.path() + "/missing/");
    fillInSendMail("bob@example.org", "x");
    answerBox(kbEnter);
    sendMail(*app);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Can not write into the send directory:\n" +
                                                          dir.path() + "/missing/"}}));
    EXPECT_TRUE(app->screen.programsRun.empty());
    // The missing directory is only reported, not created.
    EXPECT_FALSE(dir.exists("missing"));
}

TEST_F(SendMailTest, AllNamesTakenGivesTooManyMails) {
    useLoggingEditor();
    // The number in a file name has three digits, so 001 to 999 are all there are; with each one
    // taken, no further message can be made.
    for (int n = 1; n <= 999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "sent/ANN.%03d", n);
        dir.write(name, "earlier");
    }
    fillInSendMail("bob@example.org", "x");
    answerBox(kbEnter);
    sendMail(*app);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Too many mails."}}));
    EXPECT_TRUE(app->screen.programsRun.empty());
    // The search for a free name fails before anything is queued, so not even an empty script is
    // left behind.
    EXPECT_FALSE(sentExists("distrib.x"));
}

} // namespace

namespace {

TEST_F(SendMailTest, AnInvalidAddressBringsTheDialogBackWithToSelectedAndTheSubjectKept) {
    useLoggingEditor();
    fillInSendMail("Bob Example", "Lunch on Friday");
    // The box says why; then the dialog is back as it was, the To text selected.
    answerBox(kbEnter);
    bool checked = false;
    app->screen.pushAction([&] {
        auto* dialog = dynamic_cast<TSendMailDialog*>(TView::theTopView);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->toField->text(), "Bob Example");
        EXPECT_EQ(dialog->subjectField->text(), "Lunch on Friday");
        // The selection runs from 0 to 11, the length of "Bob Example". That lets the user type
        // the right address at once, without deleting the old one.
        EXPECT_TRUE(dialog->toField->state & sfSelected);
        EXPECT_EQ(dialog->toField->selStart, 0);
        EXPECT_EQ(dialog->toField->selEnd, 11);
        checked = true;
    });
    // Typing replaces the selected text.
    app->screen.pushText("bob@example.org");
    app->screen.pushKey(kbEnter);
    sendMail(*app);
    EXPECT_TRUE(checked);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Invalid address."}}));
    EXPECT_EQ(script(), "mail bob@example.org <ANN.001\r\n");
    // The subject was not typed again, so the one in the file is the text the dialog kept.
    EXPECT_EQ(sent("ANN.001"), "Subject: Lunch on Friday\r\n\r\nBody line.\r\n" + trailer);
}

TEST_F(SendMailTest, SeveralRecipientsGoIntoOneScriptLineInTheOrderTyped) {
    useLoggingEditor();
    // Commas separate the pieces, blanks around them are dropped and the empty piece after the
    // last comma is ignored. The one comma in the script line comes from the text of SendTeam,
    // which goes in unchanged. Bob is there twice, since duplicates are not removed.
    fillInSendMail(" carol@example.net ,Bob <bob@example.org>, SendTeam,", "Lunch");
    sendMail(*app);
    fillInSendMail("a@x.org b@y.org, Dan Example <dan@z.org> eve@w.org", "Two");
    sendMail(*app);
    EXPECT_EQ(script(), "mail carol@example.net bob@example.org bob@example.org, "
                        "carol@example.org <ANN.001\r\n"
                        "mail a@x.org b@y.org dan@z.org eve@w.org <ANN.002\r\n");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SendMailTest, ABadPieceAmongSeveralIsNamedAndNothingIsSent) {
    useLoggingEditor();
    // The bad piece stands first, last or within a piece that also holds a good address. One is
    // enough to stop the whole message, so the good recipients get nothing either.
    for (const std::string& to :
         {std::string("bob@example.org, /tmp/x@y"), std::string("nobody, bob@example.org"),
          std::string("bob@example.org, a@b c@d;rm"), std::string("bob@example.org,+folder@x")}) {
        boxes.clear();
        fillInSendMail(to, "x");
        answerBox(kbEnter);
        app->screen.pushKey(kbEsc);
        sendMail(*app);
        ASSERT_EQ(boxes.size(), 1u) << to;
        // rfind with position 0 can match only at the start, so this tests for the prefix.
        EXPECT_EQ(boxes[0].text.rfind("Invalid address: ", 0), 0u) << boxes[0].text;
    }
    // boxes still holds the box of the last pass, so the exact text is checked for "+folder@x".
    EXPECT_EQ(boxes[0].text, "Invalid address: +folder@x");
    EXPECT_TRUE(sentNames().empty());
    EXPECT_TRUE(app->screen.programsRun.empty());
}

} // namespace

namespace {

const ShownBox notChanged{"Confirm", "The message was not changed. Send it anyway?"};

TEST_F(SendMailTest, AnUnchangedMessageIsSentOnlyOnYes) {
    // The editor leaves the file as it is: the question, No the default.
    useEditor("exit 0");
    // Enter takes the default button, so this row of answers also proves that the default is No.
    // Esc counts as No as well.
    for (std::uint16_t answer :
         {std::uint16_t('n'), std::uint16_t(kbEnter), std::uint16_t(kbEsc)}) {
        boxes.clear();
        fillInSendMail("bob@example.org", "Lunch");
        answerBox(answer);
        sendMail(*app);
        EXPECT_EQ(boxes, std::vector<ShownBox>{notChanged});
        // The file goes, nothing is queued.
        EXPECT_TRUE(sentNames().empty());
    }
    boxes.clear();
    fillInSendMail("bob@example.org", "Lunch");
    answerBox('y');
    sendMail(*app);
    EXPECT_EQ(boxes, std::vector<ShownBox>{notChanged});
    // The three refused messages were deleted, but their numbers 001 to 003 are not given out
    // again. This differs from cancelling the dialog, which takes no number.
    EXPECT_EQ(sent("ANN.004"), "Subject: Lunch\r\n\r\n" + trailer);
    EXPECT_EQ(script(), "mail bob@example.org <ANN.004\r\n");
    EXPECT_TRUE(scriptUsed());
}

TEST_F(SendMailTest, NoQuestionWhenTheEditorChangedTheFileOrFailed) {
    // The same length but one byte changed, then a failing editor that changed nothing.
    useEditor("sed -i 's/Lunch/Lunck/' \"$1\"");
    fillInSendMail("bob@example.org", "Lunch");
    sendMail(*app);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(sent("ANN.001"), "Subject: Lunck\r\n\r\n" + trailer);
    // Here the file is unchanged as well, but the editor's exit status comes first: the error is
    // shown, then the plain question, and the one about an unchanged message does not come up.
    useEditor("exit 4");
    fillInSendMail("bob@example.org", "Lunch");
    answerBox(kbEnter);
    answerBox('n');
    sendMail(*app);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Error while editing: 4"},
                                            {"Confirm", "Send it anyway?"}}));
    // Only the first message is in the script; answering No to the second one queued nothing.
    EXPECT_EQ(script(), "mail bob@example.org <ANN.001\r\n");
}

TEST_F(SendMailTest, AnUnchangedReplacedByALinkIsNotReadThroughIt) {
    // The same bytes behind a link: the file itself is no longer what was written, and a
    // link is never written through.
    useEditor("cp \"$1\" \"$LOG\" && rm \"$1\" && ln -s \"$LOG\" \"$1\"");
    fillInSendMail("bob@example.org", "Lunch");
    answerBox(kbEnter);
    sendMail(*app);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Was not able to write into the file:\n" +
                                                          sendPath() + "ANN.001"}}));
    // The log is the target of the link. It still ends after the empty line, without the trailer,
    // so nothing was written through the link.
    EXPECT_EQ(editorLog(), "Subject: Lunch\r\n\r\n");
    EXPECT_FALSE(sentExists("distrib.x"));
}

} // namespace
