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

const std::string trailer = "\r\n\r\nMessage written offline on March 5, 1996";
const std::string note = "Note: This e-mail address is used by more people.\r\n"
                         "This mail is by Ann Example\r\n\r\n";

class SendMailTest : public ComposeTest {
protected:
    static void SetUpTestSuite() {
        addAlias("SendBob", "bob@example.org");
        addAlias("SendTeam", "bob@example.org, carol@example.org");
    }

    std::string script() const { return sent("distrib.x"); }

    // Runs code while the dialog is up, then cancels it.
    void whileTheDialogIsUp(const std::function<void(TSendMailDialog&)>& check,
                            const char* presetTo = nullptr, const char* presetSubject = nullptr) {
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
    const TRect r = v->getBounds();
    std::string where = std::to_string(r.a.x) + "," + std::to_string(r.a.y) + "," +
                        std::to_string(r.b.x) + "," + std::to_string(r.b.y);
    if (auto* input = dynamic_cast<TInputLine*>(v))
        return "input " + where + " max " + std::to_string(input->capacity());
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
        std::vector<std::string> views;
        // Back to front is the order of insertion; the frame is at the back.
        for (int i = dialog.count() - 2; i >= 0; --i)
            views.push_back(describe(dialog.at(i)));
        // Labels name their control by its index from the front (the frame is at 6).
        EXPECT_EQ(views, (std::vector<std::string>{
                             "input 10,2,68,3 max 57",
                             "label 1,2,10,3 ~T~o: -> 5",
                             "input 10,4,68,5 max 59",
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
    auto note = [&](TSendMailDialog& d) {
        TView* v = d.current;
        focus.push_back(v == d.toField                         ? "to"
                        : v == d.subjectField                  ? "subject"
                        : dynamic_cast<TButton*>(v) != nullptr ? static_cast<TButton*>(v)->title
                                                               : "?");
    };
    auto noteLater = [&] {
        app->screen.pushAction([&] { note(*dynamic_cast<TSendMailDialog*>(TView::theTopView)); });
    };
    noteLater();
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
    app->screen.pushText(std::string(70, 't'));
    app->screen.pushKey(kbTab);
    app->screen.pushText(std::string(70, 's'));
    whileTheDialogIsUp([](TSendMailDialog& dialog) {
        EXPECT_EQ(dialog.toField->text(), std::string(57, 't'));
        EXPECT_EQ(dialog.subjectField->text(), std::string(59, 's'));
    });
}

TEST_F(SendMailTest, PresetsAreCutToFiftySevenAndFiftyEight) {
    const std::string longText(70, 'p');
    whileTheDialogIsUp(
        [](TSendMailDialog& dialog) {
            EXPECT_EQ(dialog.toField->text(), std::string(57, 'p'));
            EXPECT_EQ(dialog.subjectField->text(), std::string(58, 'p'));
        },
        longText.c_str(), longText.c_str());
    // A cut never leaves half a character behind.
    const std::string accents = std::string(57, 'x') + "é";
    whileTheDialogIsUp(
        [](TSendMailDialog& dialog) {
            EXPECT_EQ(dialog.toField->text(), std::string(57, 'x'));
            EXPECT_EQ(dialog.subjectField->text(), std::string(57, 'x'));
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
    useEditor("cp \"$1\" \"$LOG\"");
    fillInSendMail("bob@example.org", "");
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
    for (const char* to : {"", "nobody", "bob@", "@example.org", "sendbob", "a@b;rm -rf ~",
                           "x@y$(id)", "-Sx=y@z", "a@b`id`", "\"a|b\"@c", "a@b&c"}) {
        boxes.clear();
        fillInSendMail(to, "x");
        answerBox(kbEnter);
        sendMail(*app);
        EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Invalid address."}})) << to;
    }
    EXPECT_TRUE(sentNames().empty());
    EXPECT_TRUE(app->screen.programsRun.empty());
    // No number was used up.
    fillInSendMail("bob@example.org", "x");
    sendMail(*app);
    EXPECT_TRUE(sentExists("ANN.001"));
}

TEST_F(SendMailTest, CancellingCreatesNothingAndUsesNoNumber) {
    useLoggingEditor();
    app->screen.pushText("bob@example.org");
    app->screen.pushKey(kbEsc);
    sendMail(*app);
    app->screen.pushText("bob@example.org");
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

TEST_F(SendMailTest, NoFreeNameGivesTooManyMails) {
    useLoggingEditor();
    setSetting(settings.SENDPATH, dir.path() + "/missing/");
    fillInSendMail("bob@example.org", "x");
    answerBox(kbEnter);
    sendMail(*app);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Too many mails."}}));
    EXPECT_TRUE(app->screen.programsRun.empty());
    EXPECT_FALSE(dir.exists("missing"));
}

} // namespace
