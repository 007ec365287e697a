/*
 * Runs replies from a mailbox message through to the send directory and checks what is left there.
 * Each reply picks an address from one header line, writes a numbered file with subject,
 * attribution and quoted text, lets the editor add to it, appends the trailer and adds a line to
 * distrib.x. Refusals must show one error box and leave no file and no script line. Answers to
 * boxes are queued before the call that opens the box, because the call returns only after the box
 * is closed.
 */
#include "compose/reply.h"

#include "compose_fixture.h"
#include "tests/support/mailbox_fixture.h"
#include "tv/keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The trailer comes after whatever the editor left, set off by an empty line, and has no line end
// of its own.
const std::string trailer = "\r\n\r\nMessage written offline on March 5, 1996";
const std::string headers = "From: Bob Example <bob@example.org>\n"
                            "Sender: list-owner@example.net\n"
                            "Reply-To: Lunch List <lunch@example.net>\n"
                            "Date: Tue, 5 Mar 1996 10:00:00 +0100\n"
                            "Subject: Re: Lunch\n";
const std::string body = "Hello Ann,\n"
                         "    shall we meet at noon?\n";
// The mailbox text has bare LF line ends, the written file CR LF. The quote mark goes in front of
// the line as it stands, so the four blanks of the indented line stay after "> ".
const std::string quotedPart = "\r\n"
                               "On Tue, 5 Mar 1996 10:00:00 +0100\r\n"
                               "Bob Example <bob@example.org> wrote:\r\n"
                               "\r\n"
                               "> Hello Ann,\r\n"
                               ">     shall we meet at noon?\r\n";

class ReplyTest : public ComposeTest {
protected:
    // The expected files hold "Body line." between the quoted text and the trailer: that is what
    // this editor adds. As it changes the file, no question about an unchanged message comes up.
    ReplyTest() { useLoggingEditor(); }

    // Answers the one message of a mailbox with the given header lines.
    void reply(const std::string& headerLines, ReplyRecipient which,
               const std::string& text = body) {
        auto messages = openMailbox(dir, "in.ELM", mailboxMessage(headerLines, text));
        // ASSERT_EQ leaves only this helper, not the test that called it; the calling test goes on
        // and fails at its own checks.
        ASSERT_EQ(messages->messageCount(), 1);
        replyToMessage(*messages, 0, which);
    }
    std::string script() const { return sent("distrib.x"); }
};

TEST_F(ReplyTest, ReplyAnswersTheReplyToAddressWithTheMessageQuoted) {
    reply(headers, ReplyRecipient::replyTo);
    EXPECT_EQ(sent("ANN.001"),
              "Subject: Re: Lunch\r\n\r\n" + quotedPart + "Body line.\r\n" + trailer);
    EXPECT_EQ(script(), "mail lunch@example.net <ANN.001\r\n");
    EXPECT_TRUE(boxes.empty());
}

// The three header lines carry three different addresses, so a command that read the wrong line
// would show in the script. The file numbers rise with each reply because the earlier files are
// still in the directory.
TEST_F(ReplyTest, EachReplyCommandAnswersItsOwnHeader) {
    reply(headers, ReplyRecipient::replyTo);
    reply(headers, ReplyRecipient::sender);
    reply(headers, ReplyRecipient::author);
    EXPECT_EQ(script(), "mail lunch@example.net <ANN.001\r\n"
                        "mail list-owner@example.net <ANN.002\r\n"
                        "mail bob@example.org <ANN.003\r\n");
}

TEST_F(ReplyTest, WithMultiuserTheNoteComesBeforeTheQuotedMessage) {
    settings.MULTIUSER = true;
    reply(headers, ReplyRecipient::author);
    EXPECT_EQ(sent("ANN.001"), "Subject: Re: Lunch\r\n\r\n"
                               "Note: This e-mail address is used by more people.\r\n"
                               "This mail is by Ann Example\r\n"
                               "\r\n" +
                                   quotedPart + "Body line.\r\n" + trailer);
}

TEST_F(ReplyTest, AMissingHeaderLineIsNamedAndAuthorStillWorks) {
    // Only From: is present, so both other commands must fail, each naming its own line, while the
    // reply to the author works on the same message.
    const std::string noReplyTo = "From: Bob <bob@example.org>\nSubject: x\n";
    for (ReplyRecipient which : {ReplyRecipient::replyTo, ReplyRecipient::sender}) {
        answerBox(kbEnter);
        reply(noReplyTo, which);
    }
    EXPECT_EQ(boxes,
              (std::vector<ShownBox>{
                  {"Error", "The message has no Reply-To: line. Use Reply to Author (Alt-A)."},
                  {"Error", "The message has no Sender: line. Use Reply to Author (Alt-A)."}}));
    EXPECT_TRUE(sentNames().empty());
    reply(noReplyTo, ReplyRecipient::author);
    EXPECT_EQ(script(), "mail bob@example.org <ANN.001\r\n");
    // A From text without an address cannot be answered either.
    answerBox(kbEnter);
    reply("From: Bob Example\n", ReplyRecipient::author);
    // The boxes were not cleared since the loop: two for the missing lines and this one make
    // three.
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes.back(), (ShownBox{"Error", "Invalid address."}));
    EXPECT_TRUE(scriptUsed());
}

TEST_F(ReplyTest, ALineThatGivesNoUsableAddressIsAnInvalidAddress) {
    struct Case {
        std::string header;
        ReplyRecipient which;
    };
    // A line that is there but empty, or that holds a name without an address, counts as an
    // invalid address. The box about a missing line is kept for a message that has no such line.
    for (const Case& c : {Case{"Reply-To:\n", ReplyRecipient::replyTo},
                          Case{"Reply-To: Lunch List\n", ReplyRecipient::replyTo},
                          Case{"Sender: nobody\n", ReplyRecipient::sender},
                          Case{"Sender: +folder@x\n", ReplyRecipient::sender}}) {
        // Clearing first lets the comparison below prove that this case alone showed exactly one
        // box.
        boxes.clear();
        answerBox(kbEnter);
        reply("From: Bob <bob@example.org>\n" + c.header, c.which);
        EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Invalid address."}})) << c.header;
    }
    EXPECT_TRUE(sentNames().empty());
}

TEST_F(ReplyTest, TheSubjectGetsOneReAndNothingElseChanges) {
    struct Case {
        std::string subjectLine;
        std::string replySubject;
    };
    // Each pass leaves its file behind, so the next reply takes the next number; n follows that,
    // starting with ANN.001.
    int n = 0;
    // One leading "Re:" or "RE:" is taken off and "Re: " is put in front. So "RE:Lunch" becomes
    // "Re: Lunch", and "Re: Re: Lunch" loses one and gets one back. A lower-case "re:" is not
    // recognised and stays as part of the subject.
    for (const Case& c : {Case{"", "Subject: Re: "}, Case{"Subject:\n", "Subject: Re: "},
                          Case{"Subject: Lunch\n", "Subject: Re: Lunch"},
                          Case{"Subject: Re: Lunch\n", "Subject: Re: Lunch"},
                          Case{"Subject: RE:Lunch\n", "Subject: Re: Lunch"},
                          Case{"Subject: Re: Re: Lunch\n", "Subject: Re: Re: Lunch"},
                          Case{"Subject: re: Lunch\n", "Subject: Re: re: Lunch"}}) {
        reply("From: bob@example.org\n" + c.subjectLine, ReplyRecipient::author, "x\n");
        char name[16];
        std::snprintf(name, sizeof name, "ANN.%03d", ++n);
        const std::string file = sent(name);
        EXPECT_EQ(file.substr(0, file.find("\r\n")), c.replySubject) << c.subjectLine;
        // The four characters right after the subject must be its line end and the empty line that
        // closes the header; this also shows that nothing trails the subject.
        EXPECT_EQ(file.substr(c.replySubject.size(), 4), "\r\n\r\n");
    }
}

TEST_F(ReplyTest, TheSubjectLineCarriesNoControlCharacter) {
    // Each control character becomes one blank. After the T there are four: for the byte 07, the
    // blank already there, the pair C2 85, which is a single character, and the stray 85. The tab
    // stays, and so does D1 80, whose second byte is in the control range only when looked at
    // alone.
    reply("From: Bob <bob@example.org>\n"
          "Reply-To: bob@example.org\n"
          "Subject: evil\r; touch x \x1b]0;T\x07 \xc2\x85\x85\t\xd1\x80\n",
          ReplyRecipient::replyTo, "line\n");
    // The message has no Date: line, so the attribution goes without its "On ..." line.
    EXPECT_EQ(sent("ANN.001"), "Subject: Re: evil ; touch x  ]0;T    \t\xd1\x80\r\n"
                               "\r\n"
                               "\r\n"
                               "Bob <bob@example.org> wrote:\r\n"
                               "\r\n"
                               "> line\r\n"
                               "Body line.\r\n" +
                                   trailer);
    EXPECT_EQ(script(), "mail bob@example.org <ANN.001\r\n");
}

// Transports expect the subject encoded as it came; the attribution is for the reader.
TEST_F(ReplyTest, TheSubjectStaysEncodedAndTheAttributionIsDecoded) {
    // The leading "Re:" stands outside the encoded word, so it is recognised without decoding and
    // is not doubled.
    reply("From: =?utf-8?q?J=C3=B6rg?= <joerg@example.de>\n"
          "Subject: Re: =?utf-8?b?0J/RgNC40LLQtdGC?=\n",
          ReplyRecipient::author, "line\n");
    EXPECT_EQ(sent("ANN.001"), "Subject: Re: =?utf-8?b?0J/RgNC40LLQtdGC?=\r\n"
                               "\r\n"
                               "\r\n"
                               "Jörg <joerg@example.de> wrote:\r\n"
                               "\r\n"
                               "> line\r\n"
                               "Body line.\r\n" +
                                   trailer);
    // The address comes from the From line as it stands.
    EXPECT_EQ(script(), "mail joerg@example.de <ANN.001\r\n");
}

TEST_F(ReplyTest, AMissingSendDirectoryIsNamed) {
    setSetting(settings.SENDPATH, dir.path() + "/missing/");
    answerBox(kbEnter);
    reply(headers, ReplyRecipient::replyTo);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Can not write into the send directory:\n" +
                                                          dir.path() + "/missing/"}}));
    // The directory is found unusable before the editor is started, so nobody writes a text that
    // cannot be saved.
    EXPECT_TRUE(app->screen.programsRun.empty());
}

TEST_F(ReplyTest, TheMailboxKeepsAPathLikeAddressAndOnlyTheReplyRefusesIt) {
    // The mailbox is read directly here, without a reply. Its accessors give the address text as
    // it came, and a line with an unusable address still counts as present.
    auto messages = openMailbox(dir, "in.ELM",
                                mailboxMessage("Reply-To: /usr/lib/../../../../tmp/x@y\n"
                                               "Sender: +folder@x\n",
                                               body));
    ASSERT_EQ(messages->messageCount(), 1);
    EXPECT_EQ(messages->messageAt(0).replyTo(), "/usr/lib/../../../../tmp/x@y");
    EXPECT_EQ(messages->messageAt(0).sender(), "+folder@x");
    EXPECT_TRUE(messages->messageAt(0).hasReplyToLine());
    EXPECT_TRUE(messages->messageAt(0).hasSenderLine());
}

TEST_F(ReplyTest, HostileHeaderAddressesNeverReachTheScript) {
    // An earlier entry makes the check stronger: the refused replies must neither add a line nor
    // rewrite or empty a script that already exists.
    dir.write("sent/distrib.x", "mail earlier@example.org <OLD.001\r\n");
    struct Case {
        std::string header;
        ReplyRecipient which;
    };
    for (const Case& c : {Case{"Reply-To: a@b;rm -rf ~\n", ReplyRecipient::replyTo},
                          Case{"From: x@y$(id)\n", ReplyRecipient::author},
                          Case{"Sender: -Sx=y@z\n", ReplyRecipient::sender},
                          Case{"From: Eve <a@b`id`>\n", ReplyRecipient::author},
                          Case{"Reply-To: a@b|mail\n", ReplyRecipient::replyTo},
                          Case{"From: a@b\rrm -rf ~\n", ReplyRecipient::author},
                          Case{"Reply-To: /usr/lib/../../../../tmp/x@y\n", ReplyRecipient::replyTo},
                          Case{"Reply-To: +folder@x\n", ReplyRecipient::replyTo},
                          Case{"Sender: mail@host:/tmp/x\n", ReplyRecipient::sender},
                          Case{"From: Eve <.profile@x>\n", ReplyRecipient::author}}) {
        boxes.clear();
        answerBox(kbEnter);
        reply(c.header + "Subject: x\n", c.which);
        EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Invalid address."}})) << c.header;
    }
    // A line end inside the recipient text (no mailbox line can hold one).
    boxes.clear();
    answerBox(kbEnter);
    auto messages = openMailbox(dir, "in.ELM", mailboxMessage(headers, body));
    // The recipient is handed over directly, because a line feed would already have ended the
    // header line in a mailbox.
    replyToRecipient(*messages, 0, "a@b\nrm -rf ~");
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Invalid address."}}));

    EXPECT_EQ(sentNames(), std::vector<std::string>{"distrib.x"});
    EXPECT_EQ(script(), "mail earlier@example.org <OLD.001\r\n");
    EXPECT_TRUE(app->screen.programsRun.empty());
}

} // namespace
