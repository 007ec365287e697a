/*
 * Feeds small mailboxes to the two message writers and compares the complete output text. Most
 * tests go through written(), which opens a mailbox of exactly one message and hands message 0 to
 * the chosen writer; plain() and quoted() choose the writer. The plain form repeats header and
 * body, while the quoted form puts an attribution in front and quotes each body line. The last
 * test builds its own collection, because it has to switch a low-memory flag between loading and
 * writing.
 */
#include "compose/message_writer.h"

#include "tests/support/mailbox_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Each test gets its own directory, so the fixed file name box.ELM cannot clash between tests.
class MessageWriterTest : public ::testing::Test {
protected:
    std::string plain(const std::string& mailbox) { return written(writeMessagePlain, mailbox); }
    std::string quoted(const std::string& mailbox) { return written(writeMessageQuoted, mailbox); }

    // What the writer makes of the mailbox's one message.
    std::string written(void (*writer)(TMessagesCollection&, std::int32_t, std::ostream&,
                                       const std::vector<BodyLine>*),
                        const std::string& mailbox, const std::vector<BodyLine>* body = nullptr) {
        auto messages = openMailbox(dir, "box.ELM", mailbox);
        // The writer below is always given index 0, so a mailbox text that splits into more or
        // fewer messages than intended is reported here.
        EXPECT_EQ(messages->messageCount(), 1);
        std::ostringstream out;
        writer(*messages, 0, out, body);
        return out.str();
    }

    TempDir dir;
};

// Only the body is replaced. The header still comes from the file, and its Content-Length stays
// 14, the size of the raw body, although the decoded lines have another length. The raw "=3D" must
// not show up in either form.
TEST_F(MessageWriterTest, GivenLinesStandForTheBodyOfTheFile) {
    const std::string mailbox = "From: Bob <bob@example.org>\nDate: Mon, 2 Jun 2025 10:00:00\n"
                                "Content-Length: 14\n\n=3D raw body\n\n";
    std::vector<BodyLine> decoded;
    decoded.emplace_back("= decoded, caf\xC3\xA9");
    decoded.emplace_back("");
    decoded.emplace_back("> an older quote");
    EXPECT_EQ(written(writeMessagePlain, mailbox, &decoded),
              "From: Bob <bob@example.org>\nDate: Mon, 2 Jun 2025 10:00:00\nContent-Length: 14\n\n"
              "= decoded, caf\xC3\xA9\n\n> an older quote\n\n");
    EXPECT_EQ(written(writeMessageQuoted, mailbox, &decoded),
              "\nOn Mon, 2 Jun 2025 10:00:00\nBob <bob@example.org> wrote:\n\n"
              "> = decoded, caf\xC3\xA9\n> \n> > an older quote\n");
}

// The 26 bytes of the body are 11 + 1 + 11 + 3, the last line having no line end of its own. Empty
// lines before the header are dropped, blanks, tabs and CR at line ends are cut off, and the
// indentation of the folded header line stays. "Bob" gains a line end, and one more empty line
// closes the message.
TEST_F(MessageWriterTest, PlainIsTheHeaderAnEmptyLineTheBodyAndAnEmptyLine) {
    const std::string mailbox = "\n\nFrom: Bob <bob@example.org>\n"
                                "Subject: Lunch  \r\n"
                                "X-Folded: first\n"
                                "  second\n"
                                "Content-Length: 26\n"
                                "\n"
                                "Hello Ann,\n"
                                "\n"
                                "> earlier\t\n"
                                "Bob";
    EXPECT_EQ(plain(mailbox), "From: Bob <bob@example.org>\n"
                              "Subject: Lunch\n"
                              "X-Folded: first\n"
                              "  second\n"
                              "Content-Length: 26\n"
                              "\n"
                              "Hello Ann,\n"
                              "\n"
                              "> earlier\n"
                              "Bob\n"
                              "\n");
}

// The header gives only the date and the author; Subject does not appear. An empty body line still
// gets its "> ", and a line that is already quoted gets a second mark.
TEST_F(MessageWriterTest, QuotedIsTheAttributionAndTheBodyQuoted) {
    const std::string mailbox = mailboxMessage("From: Bob <bob@example.org>\n"
                                               "Date: Tue, 5 Mar 1996 10:00:00 +0100\n"
                                               "Subject: Lunch\n",
                                               "Hello Ann,\n"
                                               "\n"
                                               "    indented\n"
                                               "> earlier\n");
    EXPECT_EQ(quoted(mailbox), "\n"
                               "On Tue, 5 Mar 1996 10:00:00 +0100\n"
                               "Bob <bob@example.org> wrote:\n"
                               "\n"
                               "> Hello Ann,\n"
                               "> \n"
                               ">     indented\n"
                               "> > earlier\n");
}

TEST_F(MessageWriterTest, WithoutDateAndAuthorTheAttributionIsYouWrote) {
    const std::string mailbox = mailboxMessage("Subject: x\n", "text\n");
    EXPECT_EQ(quoted(mailbox), "\nYou wrote:\n\n> text\n");
}

// "Date:" directly followed by the value is not taken as a date, so the "On" line is left out
// entirely and the author follows the first empty line.
TEST_F(MessageWriterTest, ADateLineWithoutItsBlankGivesNoOnLine) {
    const std::string mailbox =
        mailboxMessage("From: Bob\nDate:Tue, 5 Mar 1996 10:00:00 +0100\n", "text\n");
    EXPECT_EQ(quoted(mailbox), "\nBob wrote:\n\n> text\n");
}

// A From line with nothing after it differs from no From line at all: the empty name is kept,
// which leaves " wrote:" with its leading blank, and "You" is not put in.
TEST_F(MessageWriterTest, AnEmptyAuthorIsWrittenAsItIs) {
    const std::string mailbox = mailboxMessage("From:\n", "text\n");
    EXPECT_EQ(quoted(mailbox), "\n wrote:\n\n> text\n");
}

TEST_F(MessageWriterTest, TheAttributionCarriesNoControlCharacterButTheBodyKeepsItsBytes) {
    // A CR, an escape sequence with its BEL, DEL, a C1 control as UTF-8 (U+009B) and as a lone
    // byte, next to a tab, valid UTF-8 whose second byte lies in 0x80-0x9F ("\xd1\x80" is "р")
    // and a left-to-right mark, which is no control.
    const std::string mailbox =
        mailboxMessage("From: Eve\r; touch x \x1b]0;T\x07\x7f\xc2\x9b\x9b\tend\n"
                       "Date: Tue,\x01 5 Mar 1996 \xd1\x80\xe2\x80\x8e\n",
                       "body\x1b[2J\x9b\r kept\n");
    // The four blanks after "T" stand for BEL, DEL, the two-byte U+009B and the lone 0x9B, one for
    // each control. The same kinds of bytes in the body line come out unchanged.
    EXPECT_EQ(quoted(mailbox), "\n"
                               "On Tue,  5 Mar 1996 \xd1\x80\xe2\x80\x8e\n"
                               "Eve ; touch x  ]0;T    \tend wrote:\n"
                               "\n"
                               "> body\x1b[2J\x9b\r kept\n");
}

TEST_F(MessageWriterTest, AMessageWithoutBodyLinesGivesTheAttributionOnly) {
    // The file ends where the body should begin: the message has no body line.
    const std::string mailbox = "From: Bob\nContent-Length: 5\n\n";
    EXPECT_EQ(quoted(mailbox), "\nBob wrote:\n\n");
    // The plain form ends in two empty lines here: one separates the header from the missing body,
    // the other closes the message.
    EXPECT_EQ(plain(mailbox), "From: Bob\nContent-Length: 5\n\n\n");
}

// "short" and "lines" would fit on one line together, and "short" would fit behind "thirteen
// fourteen", but each body line starts a new quoted line.
TEST_F(MessageWriterTest, LongBodyLinesAreWrappedAndShortOnesNeverJoined) {
    const std::string words = "one two three four five six seven eight nine ten eleven twelve "
                              "thirteen fourteen";
    const std::string mailbox = mailboxMessage("From: Bob\n", words + "\nshort\nlines\n");
    EXPECT_EQ(quoted(mailbox), "\nBob wrote:\n\n"
                               "> one two three four five six seven eight nine ten eleven twelve\n"
                               "> thirteen fourteen\n"
                               "> short\n"
                               "> lines\n");
}

// The 260 lines make 2230 bytes: 10 lines of 7, 90 of 8 and 160 of 9. The expected header holds
// this size, as mailboxMessage() adds the Content-Length itself.
TEST_F(MessageWriterTest, EveryLineOfABodyOfManyBlocksIsWrittenInOrder) {
    std::string body;
    std::string expectedPlain = "From: Bob\nContent-Length: ";
    std::string expectedQuoted = "\nBob wrote:\n\n";
    for (int i = 0; i < 260; ++i) {
        body += "line " + std::to_string(i) + "\n";
        expectedQuoted += "> line " + std::to_string(i) + "\n";
    }
    expectedPlain += std::to_string(body.size()) + "\n\n" + body + "\n";
    const std::string mailbox = mailboxMessage("From: Bob\n", body);
    EXPECT_EQ(plain(mailbox), expectedPlain);
    EXPECT_EQ(quoted(mailbox), expectedQuoted);
}

// The test does not depend on the order of the messages in the collection. It looks in each output
// for Bob's attribution, then expects the body that belongs to that author and no trace of the
// other one.
TEST_F(MessageWriterTest, OnlyTheWrittenMessageIsWritten) {
    const std::string mailbox =
        mailboxMessage("From: Bob\nDate: Tue, 5 Mar 1996 10:00:00 +0000\n", "first\n") +
        mailboxMessage("From: Carol\nDate: Wed, 6 Mar 1996 10:00:00 +0000\n", "second\n");
    auto messages = openMailbox(dir, "two.ELM", mailbox);
    ASSERT_EQ(messages->messageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        std::ostringstream out;
        writeMessageQuoted(*messages, i, out);
        const bool bob = out.str().find("Bob wrote:") != std::string::npos;
        EXPECT_EQ(out.str().find(bob ? "> first\n" : "> second\n") != std::string::npos, true);
        EXPECT_EQ(out.str().find(bob ? "second" : "first"), std::string::npos);
    }
}

} // namespace

namespace {

// lowMemoryTest() reads this at each call, so changing it also affects a collection that already
// exists. It outlives the test, which therefore clears it before building the collection and again
// at the end.
bool memoryIsLow = false;
bool lowMemoryTest() {
    return memoryIsLow;
}

// Memory runs low after the mailbox was read: loads do nothing, and only what was loaded
// before is written as it is.
TEST(MessageWriterLowMemory, LinesThatCannotBeLoadedAreWrittenAsOutOfMemory) {
    TempDir dir;
    std::string body;
    for (int i = 0; i < 60; ++i)
        body += "line " + std::to_string(i) + "\n";
    dir.write("box.ELM", mailboxMessage("From: Bob\n", body));
    memoryIsLow = false;
    TMessagesCollection messages(dir.file("box.ELM"), lowMemoryTest, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    messages.loadBodyLines(0, 55, 55); // lines 50 to 59 stay loaded
    memoryIsLow = true;

    // The header lines are not loaded either: a single marker stands for the whole header in the
    // plain form. The quoted form still knows its author, so the attribution does not depend on
    // those lines.
    std::string expectedPlain = "--- out of memory ---\n\n";
    std::string expectedQuoted = "\nBob wrote:\n\n";
    for (int i = 0; i < 60; ++i) {
        const std::string text = i < 50 ? "--- out of memory ---" : "line " + std::to_string(i);
        expectedPlain += text + "\n";
        expectedQuoted += "> " + text + "\n";
    }
    expectedPlain += "\n";
    std::ostringstream plain;
    writeMessagePlain(messages, 0, plain);
    EXPECT_EQ(plain.str(), expectedPlain);
    std::ostringstream quoted;
    writeMessageQuoted(messages, 0, quoted);
    EXPECT_EQ(quoted.str(), expectedQuoted);
    memoryIsLow = false;
}

} // namespace
