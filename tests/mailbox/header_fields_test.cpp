/*
 * Feeds header lines to the header recognizer and checks which values a message record then holds.
 * A call takes the record, the field's text unfolded so far and the physical line just read;
 * unfolded fields pass the same text twice through a helper, while folded ones are called step by
 * step with a growing text. The record carries state between calls, so the order of lines counts:
 * for some fields the first value stays, while for the date the last line decides. Expiry also
 * depends on a shared setting for today, which the fixtures pin and put back.
 */
#include "mailbox/header_fields.h"
#include "mailbox/header_values.h"
#include "mailbox/message_info.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

namespace {

// Offers each line as its own header field, as the scan does for unfolded lines.
HeaderValues recognize(std::initializer_list<const char*> lines) {
    HeaderValues info;
    for (const char* line : lines) {
        recognizeHeaderField(info, line, line);
    }
    return info;
}

// Holds today at June 12, 1995 for each test, so that Expires: results do not depend on the clock.
// The former value goes back afterwards because the setting outlives the test object and would
// reach other tests in the process.
class HeaderFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = todayEnd();
        setTodayEnd(dayEnd(1995, 6, 12));
    }
    void TearDown() override { setTodayEnd(saved); }
    MessageDate saved;
};

// The values gathered from a header and the full message record have to start out alike: texts
// absent rather than empty, marks off and the default date.
TEST_F(HeaderFieldsTest, NewRecordHasEveryFieldEmpty) {
    HeaderValues values;
    EXPECT_FALSE(values.sender() || values.from() || values.replyTo() || values.subject() ||
                 values.dateText());
    EXPECT_FALSE(values.urgent());
    EXPECT_FALSE(values.expired());
    EXPECT_TRUE(values.date() == MessageDate());

    MessageInfo info;
    EXPECT_FALSE(info.sender() || info.from() || info.replyTo() || info.subject() ||
                 info.dateText());
    EXPECT_FALSE(info.urgent());
    EXPECT_FALSE(info.expired());
    EXPECT_TRUE(info.date() == MessageDate());
    EXPECT_EQ(info.loadedBodyLines(), nullptr);
    EXPECT_EQ(info.loadedHeaderLines(), nullptr);
}

// The value starts after any blanks and tabs that follow the colon, whether there are none or
// several; name and address stay together.
TEST_F(HeaderFieldsTest, FromKeepsTheValueAsWritten) {
    EXPECT_EQ(*recognize({"From: Ann Smith <ann@x.org>"}).from(), "Ann Smith <ann@x.org>");
    EXPECT_EQ(*recognize({"From:ann@x.org"}).from(), "ann@x.org");
    EXPECT_EQ(*recognize({"From: \t ann"}).from(), "ann");
    HeaderValues empty = recognize({"From:"});
    // A field without a value is present and empty. Presence is checked first because reading an
    // absent optional is undefined behaviour.
    ASSERT_TRUE(empty.from().has_value());
    EXPECT_EQ(*empty.from(), "");
}

// Presence, not content, decides: the empty From: line already sets the value, so the later line
// finds the place taken.
TEST_F(HeaderFieldsTest, FirstFromSubjectAndDateTextWinEvenWhenEmpty) {
    HeaderValues info = recognize({"From:", "From: later", "Subject: ", "Subject: later",
                                   "Date: Mon, 12 Jun 1995 10:00:00 +0000",
                                   "Date: Tue, 13 Jun 1995 11:00:00 +0000"});
    EXPECT_EQ(*info.from(), "");
    EXPECT_EQ(*info.subject(), "");
    EXPECT_EQ(*info.dateText(), "Mon, 12 Jun 1995 10:00:00 +0000");
    // The date is the last "Date:" line's.
    EXPECT_EQ(info.date().day, 13u);
    EXPECT_EQ(info.date().hour, 11u);
}

TEST_F(HeaderFieldsTest, FieldNamesMatchInAnyLetterCase) {
    HeaderValues info = recognize({"FROM: a", "subject: Re: d", "SENDER: e@x", "reply-TO: f@x",
                                   "priority: high", "EXPIRES: Sun, 11 Jun 1995 10:00:00 +0000",
                                   "date: Mon, 12 Jun 1995 10:00:00 +0000"});
    EXPECT_EQ(*info.from(), "a");
    // The reply prefix is still matched as written.
    EXPECT_EQ(*info.subject(), "d");
    EXPECT_EQ(*info.sender(), "e@x");
    EXPECT_EQ(*info.replyTo(), "f@x");
    EXPECT_TRUE(info.urgent());
    EXPECT_TRUE(info.expired());
    EXPECT_EQ(*info.dateText(), "Mon, 12 Jun 1995 10:00:00 +0000");
    EXPECT_EQ(info.date().hour, 10u);
    EXPECT_FALSE(info.mime());
}

// The lines that set nothing miss their field by one detail each: a blank before the colon, a
// prefix before the name, no colon after it, or an underscore for the hyphen.
TEST_F(HeaderFieldsTest, NamesStillNeedTheirColonAndDateItsBlank) {
    HeaderValues info = recognize({"Subject : c", "X-From: g", "From a@b Mon Jun 12 1995",
                                   "DATE:Mon, 12 Jun 1995 10:00:00 +0000", "Reply_To: h@x"});
    EXPECT_FALSE(info.from());
    EXPECT_FALSE(info.subject());
    EXPECT_FALSE(info.replyTo());
    // "Date:" without the blank sets the date, not the date text, in any letter case.
    EXPECT_FALSE(info.dateText());
    EXPECT_EQ(info.date().day, 12u);
}

// Names match in any letter case but values do not: NORMAL is not the word normal, so it counts as
// some other priority and makes the message urgent.
TEST_F(HeaderFieldsTest, PriorityWordsAreStillMatchedAsWritten) {
    EXPECT_FALSE(recognize({"PRIORITY: normal"}).urgent());
    EXPECT_FALSE(recognize({"priority: non-urgent"}).urgent());
    EXPECT_TRUE(recognize({"Priority: NORMAL"}).urgent());
}

TEST_F(HeaderFieldsTest, MimeFieldsMarkTheMessage) {
    // Each line gets a record of its own, so it has to set the mark without help from the others.
    for (const char* line : {"MIME-Version: 1.0", "mime-version:1.0", "Content-Type: text/plain",
                             "CONTENT-TYPE: text/html", "Content-Transfer-Encoding: base64",
                             "content-transfer-encoding:"}) {
        EXPECT_TRUE(recognize({line}).mime()) << line;
    }
    // Near misses: a longer name, other Content- fields and a name without its colon.
    for (const char* line : {"X-MIME-Version: 1.0", "Content-Length: 5", "Content-Typo: x",
                             "Content-Description: text", "MIME-Version 1.0"}) {
        EXPECT_FALSE(recognize({line}).mime()) << line;
    }
    HeaderValues cleared = recognize({"MIME-Version: 1.0"});
    // clear() has to reset the mark too, or a record used again would carry it over to the next
    // message.
    cleared.clear();
    EXPECT_FALSE(cleared.mime());
}

TEST_F(HeaderFieldsTest, SenderAndReplyToAreBareAddresses) {
    // The address is taken out of angle brackets or quotes, and the display name or the comment
    // beside it is dropped.
    HeaderValues info =
        recognize({"Sender: Ann <ann@x.org>", "Reply-To: \"bob@y.org\" (Bob)", "From: c"});
    EXPECT_EQ(*info.sender(), "ann@x.org");
    EXPECT_EQ(*info.replyTo(), "bob@y.org");
}

TEST_F(HeaderFieldsTest, SenderWithoutAddressLeavesItAbsentUntilALaterLineHasOne) {
    HeaderValues info = recognize({"Sender: nobody here"});
    EXPECT_FALSE(info.sender());
    // No address was found so far, so the place is still free; this line takes it and the next one
    // is ignored.
    recognizeHeaderField(info, "Sender: first@x.org", "Sender: first@x.org");
    EXPECT_EQ(*info.sender(), "first@x.org");
    recognizeHeaderField(info, "Sender: second@x.org", "Sender: second@x.org");
    EXPECT_EQ(*info.sender(), "first@x.org");
}

TEST_F(HeaderFieldsTest, ReplyToLikewise) {
    // "@x" has nothing before its @ sign and gives no address, so the second line sets the value
    // and the third comes too late.
    HeaderValues info = recognize({"Reply-To: @x", "Reply-To: r@x.org", "Reply-To: s@x.org"});
    EXPECT_EQ(*info.replyTo(), "r@x.org");
}

TEST_F(HeaderFieldsTest, DateWithoutBlankSetsDateButNotDateText) {
    HeaderValues info = recognize({"Date:Mon, 12 Jun 1995 10:00:00 +0100"});
    EXPECT_FALSE(info.dateText());
    // The year 1995 is kept as year code 3, and 10:00 at +0100 becomes 9 o'clock in UTC.
    EXPECT_EQ(info.date().yearCode, 3u);
    EXPECT_EQ(info.date().month, 6u);
    EXPECT_EQ(info.date().day, 12u);
    EXPECT_EQ(info.date().hour, 9u);
}

TEST_F(HeaderFieldsTest, DateTextSkipsBlanksAfterThePrefix) {
    HeaderValues info = recognize({"Date:  \tMon, 12 Jun 1995 10:00:00 +0100"});
    EXPECT_EQ(*info.dateText(), "Mon, 12 Jun 1995 10:00:00 +0100");
    EXPECT_EQ(info.date().hour, 9u);
}

// A date is sought at the start of the physical line; here that line begins with a blank, so the
// date stays at its default.
TEST_F(HeaderFieldsTest, DateLooksAtThePhysicalLineOnly) {
    HeaderValues info;
    // A continuation of another field whose text happens to hold a date.
    recognizeHeaderField(info, "X-Note: a Date: Mon, 12 Jun 1995 10:00:00 +0000",
                         " Date: Mon, 12 Jun 1995 10:00:00 +0000");
    EXPECT_TRUE(info.date() == MessageDate());
}

struct SubjectCase {
    const char* line;
    const char* subject;
};

// PrintToString quotes the line and escapes a tab in it, so that blanks and tabs can be told apart
// in the test's output.
void PrintTo(const SubjectCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.line)) << " gives subject \"" << c.subject << '"';
}

class SubjectTest : public ::testing::TestWithParam<SubjectCase> {};

// "Re:" and "RE:" are removed once, together with the blanks after them. "re:", "Re :" and "Fwd:"
// stay, and of "Re: Re: word" the second prefix is left.
TEST_P(SubjectTest, OneReplyPrefixIsRemoved) {
    HeaderValues info = recognize({GetParam().line});
    // The cases with an empty result still need the field to be present.
    ASSERT_TRUE(info.subject().has_value());
    EXPECT_EQ(*info.subject(), GetParam().subject);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubjectTest,
                         ::testing::Values(SubjectCase{"Subject: Re:   word", "word"},
                                           SubjectCase{"Subject: RE: word", "word"},
                                           SubjectCase{"Subject:Re:word", "word"},
                                           SubjectCase{"Subject: Re: Re: word", "Re: word"},
                                           SubjectCase{"Subject: re: word", "re: word"},
                                           SubjectCase{"Subject: Re : word", "Re : word"},
                                           SubjectCase{"Subject: Fwd: word", "Fwd: word"},
                                           SubjectCase{"Subject:    ", ""},
                                           SubjectCase{"Subject: Re:", ""},
                                           SubjectCase{"Subject: \tHello  there", "Hello  there"}));

struct PriorityCase {
    const char* line;
    bool urgent;
};

void PrintTo(const PriorityCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.line)) << (c.urgent ? " is" : " is not")
        << " urgent";
}

class PriorityTest : public ::testing::TestWithParam<PriorityCase> {};

// The value is compared by its beginning: "normally" starts with "normal" and so is not urgent,
// while "Normal", "non urgent" with a blank and an empty value are. "X-Priority:" is a different
// field and sets nothing.
TEST_P(PriorityTest, OnlyNormalAndNonUrgentLeaveItNonUrgent) {
    EXPECT_EQ(recognize({GetParam().line}).urgent(), GetParam().urgent);
}

INSTANTIATE_TEST_SUITE_P(Cases, PriorityTest,
                         ::testing::Values(PriorityCase{"Priority: urgent", true},
                                           PriorityCase{"Priority: high", true},
                                           PriorityCase{"Priority: normal", false},
                                           PriorityCase{"Priority:\tnon-urgent", false},
                                           PriorityCase{"Priority: normally", false},
                                           PriorityCase{"Priority: Normal", true},
                                           PriorityCase{"Priority: non urgent", true},
                                           PriorityCase{"Priority:", true},
                                           PriorityCase{"X-Priority: high", false}));

// The marks go one way: a later normal priority or an expiry in 2010 does not take back what an
// earlier line set.
TEST_F(HeaderFieldsTest, UrgentAndExpiredAreNeverCleared) {
    HeaderValues info =
        recognize({"Priority: high", "Priority: normal", "Expires: Sun, 11 Jun 1995 12:00:00 +0000",
                   "Expires: Fri, 1 Jan 2010 00:00:00 +0000"});
    EXPECT_TRUE(info.urgent());
    EXPECT_TRUE(info.expired());
}

struct ExpiresCase {
    const char* line;
    bool expired;
};

void PrintTo(const ExpiresCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.line)) << (c.expired ? " has" : " has not")
        << " expired";
}

// Pins the same day as the other fixture, but has to do so itself because it derives from
// TestWithParam to receive its cases.
class ExpiresTest : public ::testing::TestWithParam<ExpiresCase> {
protected:
    void SetUp() override {
        saved = todayEnd();
        setTodayEnd(dayEnd(1995, 6, 12));
    }
    void TearDown() override { setTodayEnd(saved); }
    MessageDate saved;
};

// The moment is turned into UTC before it is compared with the end of today: 23:30 at -0100 on
// June 12 is 00:30 on June 13 and has not expired, whereas 00:00 and 23:59 UTC on June 12 both
// have.
TEST_P(ExpiresTest, ExpiredFromTodayBackwards) {
    EXPECT_EQ(recognize({GetParam().line}).expired(), GetParam().expired);
}

// Today is June 12, 1995.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpiresTest,
    ::testing::Values(ExpiresCase{"Expires: Mon, 12 Jun 1995 23:59:00 +0000", true},
                      ExpiresCase{"Expires: Tue, 13 Jun 1995 00:00:00 +0000", false},
                      ExpiresCase{"Expires: Mon, 12 Jun 1995 00:00:00 +0000", true},
                      ExpiresCase{"Expires: Sun, 11 Jun 1995 10:00:00 +0000", true},
                      // 00:30 tomorrow in a zone one hour ahead is 23:30 today.
                      ExpiresCase{"Expires: Tue, 13 Jun 1995 00:30:00 +0100", true},
                      ExpiresCase{"Expires: Mon, 12 Jun 1995 23:30:00 -0100", false},
                      ExpiresCase{"Expires:", false}));

TEST_F(HeaderFieldsTest, ContentLengthSetsNoShownField) {
    HeaderValues info = recognize({"Content-Length: 12"});
    EXPECT_FALSE(info.from() || info.sender() || info.replyTo() || info.subject() ||
                 info.dateText());
    EXPECT_FALSE(info.urgent() || info.expired());
}

// The header text of a folded field is unfolded (the scan's recognizer makes it so): its value
// grows with every continuation.
TEST_F(HeaderFieldsTest, FoldedFromTakesEveryLine) {
    HeaderValues info;
    recognizeHeaderField(info, "From: Ann Smith", "From: Ann Smith");
    // The call for the continuation passes the whole field so far, so the longer value takes the
    // place of the shorter one.
    recognizeHeaderField(info, "From: Ann Smith <ann@x.org>", " <ann@x.org>");
    EXPECT_EQ(*info.from(), "Ann Smith <ann@x.org>");
}

TEST_F(HeaderFieldsTest, AFoldedFieldFoldedAfterItsColonTakesItsValueFromTheContinuation) {
    HeaderValues info;
    recognizeHeaderField(info, "Subject:", "Subject:");
    EXPECT_EQ(*info.subject(), "");
    // The subject is present and empty by now. It has to be replaced all the same, although a
    // first value otherwise stays, because the same field goes on; the reply prefix is then
    // removed from the longer text.
    recognizeHeaderField(info, "Subject: Re: plan", "\tRe: plan");
    EXPECT_EQ(*info.subject(), "plan");
    recognizeHeaderField(info, "From:", "From:");
    recognizeHeaderField(info, "From: Ann", "   Ann");
    EXPECT_EQ(*info.from(), "Ann");
}

TEST_F(HeaderFieldsTest, ASecondFieldOfTheSameNameDoesNotReplaceTheFirst) {
    HeaderValues info;
    recognizeHeaderField(info, "From: Ann", "From: Ann");
    recognizeHeaderField(info, "Subject: one", "Subject: one");
    recognizeHeaderField(info, "Subject: one two", " two");
    // Another field in between: the first From is no longer the field that continues.
    recognizeHeaderField(info, "From: Bob", "From: Bob");
    // The record has to tell a continuation of the field that set the value from one of a later
    // field with the same name: "From: Bob" left Ann in place, and so must its second line.
    recognizeHeaderField(info, "From: Bob <bob@y.org>", " <bob@y.org>");
    recognizeHeaderField(info, "subject: three", "subject: three");
    recognizeHeaderField(info, "subject: three four", " four");
    EXPECT_EQ(*info.from(), "Ann");
    EXPECT_EQ(*info.subject(), "one two");
}

TEST_F(HeaderFieldsTest, FoldedSenderIsTriedAgainOnTheLongerText) {
    HeaderValues info;
    recognizeHeaderField(info, "Sender: Ann Smith", "Sender: Ann Smith");
    EXPECT_FALSE(info.sender());
    // The address may stand on the continuation, so a sender not found on the first line is looked
    // for again in the whole text.
    recognizeHeaderField(info, "Sender: Ann Smith <ann@x.org>", " <ann@x.org>");
    EXPECT_EQ(*info.sender(), "ann@x.org");
}

TEST_F(HeaderFieldsTest, FoldedExpiresIsEvaluatedAgain) {
    // Today is June 12, 1995. An empty first line reads as the year 2000: not expired yet.
    HeaderValues info;
    recognizeHeaderField(info, "Expires:", "Expires:");
    EXPECT_FALSE(info.expired());
    recognizeHeaderField(info, "Expires: Sun, 11 Jun 1995 10:00:00 +0000",
                         " Sun, 11 Jun 1995 10:00:00 +0000");
    EXPECT_TRUE(info.expired());
}

TEST_F(HeaderFieldsTest, FoldedReplyToIsTriedAgainAndThenKept) {
    HeaderValues info;
    recognizeHeaderField(info, "Reply-To: Bob", "Reply-To: Bob");
    EXPECT_FALSE(info.replyTo());
    recognizeHeaderField(info, "Reply-To: Bob <bob@y.org>", " <bob@y.org>");
    EXPECT_EQ(*info.replyTo(), "bob@y.org");
    // Once an address is found, further text of the same field leaves it alone, unlike From: and
    // Subject:, whose values grow.
    recognizeHeaderField(info, "Reply-To: Bob <bob@y.org> <other@z.org>", " <other@z.org>");
    EXPECT_EQ(*info.replyTo(), "bob@y.org");
}

TEST_F(HeaderFieldsTest, FoldedSubjectAndDateTextTakeEveryLine) {
    HeaderValues info;
    recognizeHeaderField(info, "Subject: Re: plan", "Subject: Re: plan");
    recognizeHeaderField(info, "Subject: Re: plan for friday", " for friday");
    recognizeHeaderField(info, "Date: Mon, 12 Jun 1995", "Date: Mon, 12 Jun 1995");
    recognizeHeaderField(info, "Date: Mon, 12 Jun 1995 10:00:00 +0100", " 10:00:00 +0100");
    EXPECT_EQ(*info.subject(), "plan for friday");
    EXPECT_EQ(*info.dateText(), "Mon, 12 Jun 1995 10:00:00 +0100");
    // The date is the first line's: the continuation is no "Date:" line.
    EXPECT_EQ(info.date().day, 12u);
    // A date line with no time of day gives hour 0, and the 10:00 of the continuation is not added
    // to it, though the date text does take it in.
    EXPECT_EQ(info.date().hour, 0u);
}

TEST_F(HeaderFieldsTest, FoldedPriorityIsEvaluatedAgain) {
    HeaderValues info;
    recognizeHeaderField(info, "Priority: normal", "Priority: normal");
    EXPECT_FALSE(info.urgent());
    // The longer text still begins with "normal", so it stays non-urgent.
    recognizeHeaderField(info, "Priority: normal high", " high");
    EXPECT_FALSE(info.urgent());
    // A new record shows the other side: an empty value does not begin with one of the non-urgent
    // words, so the first line sets the mark at once.
    HeaderValues other;
    recognizeHeaderField(other, "Priority:", "Priority:");
    EXPECT_TRUE(other.urgent());
}

} // namespace

namespace {

// The marks record that a line was there, the values whether an address was found in it: "Sender:
// nobody" sets its mark although it gives no address. Names that merely contain or extend the
// field's name set neither.
TEST(HeaderLineMarks, AReplyToOrSenderLineIsMarkedWhatEverAddressItGives) {
    struct Case {
        std::initializer_list<const char*> lines;
        bool replyTo;
        bool sender;
    };
    for (const Case& c :
         {Case{{"From: a@b"}, false, false}, Case{{"Reply-To: a@b"}, true, false},
          Case{{"Reply-To:"}, true, false}, Case{{"Reply-To: no address"}, true, false},
          Case{{"Sender: nobody", "Subject: x"}, false, true},
          Case{{"Sender: a@b", "Reply-To: c@d"}, true, true},
          Case{{"X-Reply-To: a@b", "Senders: a@b"}, false, false}}) {
        const HeaderValues values = recognize(c.lines);
        EXPECT_EQ(values.hasReplyToLine(), c.replyTo) << *c.lines.begin();
        EXPECT_EQ(values.hasSenderLine(), c.sender) << *c.lines.begin();
    }
    HeaderValues cleared = recognize({"Reply-To:", "Sender:"});
    // Both marks describe a single message, so clear() has to drop them as it does the MIME mark.
    cleared.clear();
    EXPECT_FALSE(cleared.hasReplyToLine() || cleared.hasSenderLine());
}

} // namespace
