#include "mailbox/messages_collection.h"
#include "tests/support/temp_mailbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(ScanTest, MessagesWithoutContentLengthAreNoMessages) {
    TempMailbox file("From: a\nSubject: one\n\nbody line\n\nFrom: b\n\nmore\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    EXPECT_TRUE(messages.fileOpen());
    EXPECT_EQ(messages.messageCount(), 0);
}

TEST(ScanTest, ZeroContentLengthKeepsTheMessageWithoutBodyLines) {
    // "From: a\n" 8 + "Content-Length: 0\n" 18 + "\n" 1: the next message starts at 27.
    TempMailbox file("From: a\nContent-Length: 0\n\nFrom: b\nContent-Length: 5\n\nhello\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 2);
    const MessageInfo& empty = messages.messageAt(0);
    EXPECT_EQ(*empty.from(), "a");
    EXPECT_EQ(empty.headerOffset(), 0);
    EXPECT_EQ(empty.headerLineCount(), 2);
    EXPECT_EQ(empty.bodyLineCount(), 0);
    EXPECT_EQ(empty.bodyWidth(), 0);
    EXPECT_EQ(empty.blockCount(), 1u);
    const MessageInfo& m = messages.messageAt(1);
    EXPECT_EQ(*m.from(), "b");
    EXPECT_EQ(m.headerOffset(), 27);
    EXPECT_EQ(m.headerLineCount(), 2);
    EXPECT_EQ(m.bodyLineCount(), 1);
    EXPECT_EQ(m.bodyWidth(), 5);
}

// A number needs a digit: without one the message is dropped as before, so that the scan still
// finds its way back after a damaged message.
TEST(ScanTest, ALengthWithoutADigitStillDropsTheMessage) {
    struct Case {
        const char* field;
        std::int32_t messages;
    };
    const Case cases[] = {
        {"Content-Length: x\n", 0},
        {"Content-Length: \n", 0},
        {"Content-Length: -\n", 0},
        {"Content-Length: 00\n", 1},
        {"Content-Length: -0\n", 1},
        {"Content-Length:\n 0\n", 1},
        {"Content-Length: 0 bytes\n", 1},
        // The last line counts, as for any other number.
        {"Content-Length: 0\nContent-Length: x\n", 0},
        {"Content-Length: x\nContent-Length: 0\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TempMailbox file(std::string("From: x\n") + c.field + "\nFrom: y\n\n");
        TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
        ASSERT_EQ(messages.messageCount(), c.messages);
        if (c.messages == 1) {
            EXPECT_EQ(*messages.messageAt(0).from(), "x");
            EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 0);
        }
    }
}

TEST(ScanTest, BodyOfAMessageWithoutLengthIsScannedAsHeaders) {
    // The first paragraph has no length; its "body" paragraph holds one and becomes a message.
    TempMailbox file("From: a\n\nContent-Length: 2\nFrom: inner\n\nxy\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(*messages.messageAt(0).from(), "inner");
    EXPECT_EQ(messages.messageAt(0).headerOffset(), 9);
}

TEST(ScanTest, EmptyAndBlankLinesBetweenMessagesAreSkipped) {
    // "\n" 1 + "  \n" 3 + "\t\r\n" 3: the first header line is at 7.
    TempMailbox file("\n  \n\t\r\nFrom: x\nContent-Length: 2\n\nA\n\n \n\nFrom: y\n"
                     "Content-Length: 2\n\nB\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 2);
    EXPECT_EQ(messages.messageAt(0).headerOffset(), 7);
    // 7 + "From: x\n" 8 + "Content-Length: 2\n" 18 + "\n" 1 + "A\n" 2 + "\n \n\n" 4 = 40.
    EXPECT_EQ(messages.messageAt(1).headerOffset(), 40);
    EXPECT_EQ(messages.messageAt(1).headerLineCount(), 2);
}

TEST(ScanTest, CrLfBodyCountsEachLineEndAsOneByte) {
    // Body "ab" and an empty line: 2 + 1 + 1 = 4 bytes counted.
    std::string text = "From: x\r\nContent-Length: 4\r\n\r\nab\r\n\r\n"
                       "From: y\r\nContent-Length: 1\r\n\r\nz\r\n";
    TempMailbox file(text);
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 2);
    const MessageInfo& x = messages.messageAt(0);
    EXPECT_EQ(*x.from(), "x");
    EXPECT_EQ(x.headerOffset(), 0);
    EXPECT_EQ(x.headerLineCount(), 2);
    EXPECT_EQ(x.bodyLineCount(), 2);
    EXPECT_EQ(x.bodyWidth(), 2);
    ASSERT_EQ(x.blockCount(), 1u);
    EXPECT_EQ(x.blockOffset(0), 30); // 9 + 19 + 2
    EXPECT_EQ(messages.messageAt(1).headerOffset(), 36);
    EXPECT_EQ(messages.messageAt(1).bodyLineCount(), 1);
}

TEST(ScanTest, LfBodyCountsTheSame) {
    TempMailbox file("From: x\nContent-Length: 4\n\nab\n\nFrom: y\nContent-Length: 1\n\nz\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 2);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 2);
    EXPECT_EQ(messages.messageAt(0).bodyWidth(), 2);
    EXPECT_EQ(messages.messageAt(0).blockOffset(0), 27);
    EXPECT_EQ(messages.messageAt(1).headerOffset(), 31);
}

TEST(ScanTest, ALongerLineEndsTheBodyEvenPastTheLength) {
    // Length 3 ends on "abcdef" (7 counted); "rest" starts the next header and is dropped
    // with it, the message after the blank line is found.
    TempMailbox file("From: x\nContent-Length: 3\n\nabcdef\nrest\n\nFrom: y\nContent-Length: 2\n"
                     "\nq\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 2);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 1);
    EXPECT_EQ(messages.messageAt(0).bodyWidth(), 6);
    EXPECT_EQ(*messages.messageAt(1).from(), "y");
}

TEST(ScanTest, TooLargeLengthTakesTheNextMessageIntoTheBody) {
    TempMailbox file("From: x\nContent-Length: 100\n\nab\n\nFrom: y\nContent-Length: 2\n\nq\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    // "ab", "", "From: y", "Content-Length: 2", "", "q": the file ends the body.
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 6);
    EXPECT_EQ(messages.messageAt(0).bodyWidth(), 17);
}

TEST(ScanTest, LineOf1100CharactersIsThreePieces) {
    // 510 + 510 + 80 characters; counted 511 + 511 + 81, more than the 1101 bytes.
    std::string text = "From: x\nContent-Length: 1101\n\n" + std::string(1100, 'a') +
                       "\nFrom: y\nContent-Length: 2\n\nq\n";
    TempMailbox file(text);
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 2);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 3);
    EXPECT_EQ(messages.messageAt(0).bodyWidth(), 510);
    EXPECT_EQ(messages.messageAt(1).headerOffset(), 30 + 1101);
}

TEST(ScanTest, HeaderLineOfExactly510CharactersIsFollowedByAnEmptyPiece) {
    // The empty piece after the full piece ends the header before "Content-Length: ", so
    // the first message is dropped; the length line then heads a message of its own.
    std::string longLine = "X-Long: " + std::string(502, 'h');
    ASSERT_EQ(longLine.size(), 510u);
    TempMailbox file("From: x\n" + longLine + "\nContent-Length: 2\n\nab\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    const MessageInfo& m = messages.messageAt(0);
    EXPECT_EQ(m.headerOffset(), 8 + 511);
    EXPECT_EQ(m.headerLineCount(), 1);
    EXPECT_FALSE(m.from());
    EXPECT_EQ(m.bodyLineCount(), 1);
}

TEST(ScanTest, HeaderLineOf509CharactersStaysOneLine) {
    std::string longLine = "X-Long: " + std::string(501, 'h');
    TempMailbox file("From: x\n" + longLine + "\nContent-Length: 2\n\nab\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(messages.messageAt(0).headerOffset(), 0);
    EXPECT_EQ(messages.messageAt(0).headerLineCount(), 3);
    EXPECT_EQ(*messages.messageAt(0).from(), "x");
}

TEST(ScanTest, BodyLineOfExactly510CharactersIsFollowedByAnEmptyPiece) {
    // The full piece counts 511; the line feed right after it gives an empty piece (1 more).
    std::string line(510, 'a');
    TempMailbox shortLength("From: x\nContent-Length: 511\n\n" + line +
                            "\nFrom: y\nContent-Length: 2\n\nq\n");
    TMessagesCollection first(shortLength.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(first.messageCount(), 2);
    EXPECT_EQ(first.messageAt(0).bodyLineCount(), 1);
    EXPECT_EQ(first.messageAt(0).bodyWidth(), 510);
    // The empty piece is a leading empty line of the next message.
    EXPECT_EQ(first.messageAt(1).headerOffset(), 29 + 511);

    TempMailbox fullLength("From: x\nContent-Length: 512\n\n" + line +
                           "\nFrom: y\nContent-Length: 2\n\nq\n");
    TMessagesCollection second(fullLength.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(second.messageCount(), 2);
    EXPECT_EQ(second.messageAt(0).bodyLineCount(), 2);
    EXPECT_EQ(second.messageAt(1).headerOffset(), 29 + 511);
}

TEST(ScanTest, CarriageReturnAsThe510thCharacterEndsTheFullPiece) {
    // 509 characters, CR, LF: the piece "509 + CR" counts 510 (no extra byte, it ends in CR),
    // its width is 509, and the empty piece after it counts 1, which uses up the 511. "last"
    // then heads a header without a length and is dropped.
    std::string line = std::string(509, 'b') + "\r";
    TempMailbox file("From: x\r\nContent-Length: 511\r\n\r\n" + line +
                     "\nlast\r\n\r\nFrom: y\r\nContent-Length: 2\r\n\r\nq\r\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 2);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 2);
    EXPECT_EQ(messages.messageAt(0).bodyWidth(), 509);
    EXPECT_EQ(*messages.messageAt(1).from(), "y");
}

TEST(ScanTest, LineOfBlanksAndTabsEndsTheHeader) {
    TempMailbox file("From: x\nContent-Length: 3\n \t \r\nab\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(messages.messageAt(0).headerLineCount(), 2);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 1);
    // "From: x\n" 8 + "Content-Length: 3\n" 18 + " \t \r\n" 5.
    EXPECT_EQ(messages.messageAt(0).blockOffset(0), 31);
}

std::string bodyOfLines(int count) {
    std::string body;
    for (int i = 0; i < count; ++i) {
        body += "x\n";
    }
    return body;
}

// A tab counts to the next multiple of 8 columns, every other byte one: the width the message
// window scrolls over.
TEST(ScanTest, BodyWidthCountsTabsToTheirStops) {
    struct Case {
        std::string line;
        std::int32_t width;
    };
    const Case cases[] = {
        {"\t", 8},
        {"a\tb", 9},
        {"1234567\t", 8},
        {"12345678\t", 16},
        {"\t\tx", 17},
        {"\tx\r", 9}, // the carriage return before the line feed does not count
        {"\xc3\xa9\t", 8},
        // A tab in the first 64 bytes of a line that ends in the next 64.
        {std::string(60, 'a') + "\t" + std::string(10, 'b'), 74},
        // A line longer than a piece: its first 510 tabs are a line of their own.
        {std::string(600, '\t'), 510 * 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        TempMailbox file("From: x\nContent-Length: 9999\n\nab\n" + c.line + "\nc\n");
        TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
        ASSERT_EQ(messages.messageCount(), 1);
        EXPECT_EQ(messages.messageAt(0).bodyWidth(), c.width);
    }
}

// Lines of every length with tabs anywhere, so that they begin and end at every place of the
// scan's 64-byte groups.
TEST(ScanTest, BodyWidthCountsTabsWhereverTheLinesLie) {
    std::uint64_t seed = 7;
    auto next = [&seed](std::uint64_t below) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return (seed >> 33) % below;
    };
    std::string text;
    std::vector<std::int32_t> widths;
    for (int m = 0; m < 400; ++m) {
        std::string body;
        std::int32_t widest = 0;
        const std::uint64_t lines = 1 + next(6);
        for (std::uint64_t l = 0; l < lines; ++l) {
            std::string line;
            std::int32_t column = 0;
            for (std::uint64_t n = next(200); n > 0; --n) {
                const bool tab = next(8) == 0;
                line += tab ? '\t' : 'a';
                column = tab ? column + 8 - column % 8 : column + 1;
            }
            widest = std::max(widest, column);
            body += line + (next(2) == 0 ? "\r\n" : "\n");
        }
        widths.push_back(widest);
        // Each line ends its message's count exactly: its bytes, one for the line end.
        std::size_t counted = body.size();
        for (char c : body) {
            counted -= c == '\r' ? 1 : 0;
        }
        text += "From: x\nSubject: " + std::to_string(100000 + m) +
                "\nContent-Length: " + std::to_string(counted) + "\n\n" + body;
    }
    TempMailbox file(text);
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr, 0);
    ASSERT_EQ(messages.messageCount(), 400);
    for (std::int32_t i = 0; i < 400; ++i) {
        // Subjects in file order, so index i is message i.
        EXPECT_EQ(messages.messageAt(i).bodyWidth(), widths[static_cast<std::size_t>(i)]) << i;
    }
}

TEST(ScanTest, FiftyBodyLinesHaveOneBlockOffset) {
    // Header "From: x\n" 8 + "Content-Length: 100\n" 20 + "\n": the body starts at 29.
    TempMailbox file("From: x\nContent-Length: 100\n\n" + bodyOfLines(50));
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 50);
    ASSERT_EQ(messages.messageAt(0).blockCount(), 1u);
    EXPECT_EQ(messages.messageAt(0).blockOffset(0), 29);
}

TEST(ScanTest, FiftyOneBodyLinesHaveTwoBlockOffsets) {
    TempMailbox file("From: x\nContent-Length: 102\n\n" + bodyOfLines(51) + "next\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    const MessageInfo& m = messages.messageAt(0);
    EXPECT_EQ(m.bodyLineCount(), 51);
    ASSERT_EQ(m.blockCount(), 2u);
    EXPECT_EQ(m.blockOffset(0), 29);
    EXPECT_EQ(m.blockOffset(1), 129);
}

TEST(ScanTest, FoldedFieldCountsEveryLine) {
    TempMailbox file("Subject: Hello\n  world\nSender: Ann Smith\n\t<ann@x.org>\nFrom: Ann\n"
                     " <ann@x.org>\nContent-Length: 2\n\nab\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    const MessageInfo& m = messages.messageAt(0);
    EXPECT_EQ(m.headerLineCount(), 7);
    EXPECT_EQ(*m.subject(), "Hello world");
    EXPECT_EQ(*m.sender(), "ann@x.org");
    EXPECT_EQ(*m.from(), "Ann <ann@x.org>");
}

// Each continuation comes after one blank, its own leading blanks and tabs dropped; the header
// lines stay as they are in the file.
TEST(ScanTest, FoldedValuesAreUnfolded) {
    TempMailbox file("From:\n \t Ann Smith\n\t\t<ann@x.org>\nSubject: Re: a\n   b\n\tc\n"
                     "Date: Mon, 12 Jun 1995\n\t10:00:00 +0100\nContent-Length: 2\n\nab\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    const MessageInfo& m = messages.messageAt(0);
    EXPECT_EQ(*m.from(), "Ann Smith <ann@x.org>");
    EXPECT_EQ(*m.subject(), "a b c");
    EXPECT_EQ(*m.dateText(), "Mon, 12 Jun 1995 10:00:00 +0100");
    messages.loadHeaderLines(0);
    ASSERT_NE(m.loadedHeaderLines(), nullptr);
    ASSERT_EQ(m.loadedHeaderLines()->size(), 9u);
    EXPECT_EQ((*m.loadedHeaderLines())[1], " \t Ann Smith");
    EXPECT_EQ((*m.loadedHeaderLines())[2], "\t\t<ann@x.org>");
}

TEST(ScanTest, ContinuationBeyond2559CharactersIsCut) {
    // Six continuation lines of 500 characters: the header text holds 2559 characters; the
    // address on the last continuation no longer fits and the sender stays absent.
    std::string text = "Sender: Ann\n";
    for (int i = 0; i < 6; ++i) {
        text += " " + std::string(499, 'c') + "\n";
    }
    text += " <ann@x.org>\nContent-Length: 2\n\nab\n";
    TempMailbox file(text);
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(messages.messageAt(0).headerLineCount(), 9);
    EXPECT_FALSE(messages.messageAt(0).sender());
}

TEST(ScanTest, AMimeFieldMarksTheMessage) {
    TempMailbox file("From: a\nMime-Version: 1.0\nContent-Length: 2\n\nab\n"
                     "From: b\nContent-Length: 2\n\nab\n"
                     "From: c\nContent-type:\n text/plain\nContent-Length: 2\n\nab\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 3);
    EXPECT_TRUE(messages.messageAt(0).mime());
    EXPECT_FALSE(messages.messageAt(1).mime());
    EXPECT_TRUE(messages.messageAt(2).mime());
}

TEST(ScanTest, LaterContentLengthOfTheSameHeaderWins) {
    TempMailbox file("From: x\nContent-Length: 50\nContent-Length: 3\n\nab\ncd\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 1);
}

// The number is read from the field's text with its continuation lines: a field folded right
// after its colon gets its blank from the continuation.
TEST(ScanTest, FoldedContentLengthIsReadFromTheWholeField) {
    struct Case {
        const char* field;
        std::int32_t messages;
        std::int32_t bodyLines; // of the one message, when there is one
    };
    const Case cases[] = {
        {"Content-Length:\n 3\n", 1, 1},    // "Content-Length: 3"
        {"Content-Length:\n  3\n", 1, 1},   // "Content-Length:  3": blanks before the number
        {"Content-Length:\n\t3\n", 0, 0},   // "Content-Length:\t3" lacks the blank
        {"Content-Length: 3\n 50\n", 1, 1}, // "Content-Length: 3 50": the number ends at the blank
        {"Content-Length:\n 50\n", 1, 2},   // the whole body and the lines after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TempMailbox file(std::string("From: x\n") + c.field + "\nab\ncd\n");
        TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
        ASSERT_EQ(messages.messageCount(), c.messages);
        if (c.messages == 1) {
            EXPECT_EQ(messages.messageAt(0).headerLineCount(), 3);
            EXPECT_EQ(messages.messageAt(0).bodyLineCount(), c.bodyLines);
        }
    }
}

TEST(ScanTest, ContentLengthMatchesInAnyLetterCaseButNeedsItsBlank) {
    TempMailbox file("From: a\ncontent-length: 5\n\nhello\n"
                     "From: b\nCONTENT-LENGTH: 3\n\nab\n"
                     "From: c\nContent-Length:5\n\nhello\n"
                     "From: d\ncontent-length:\n 2\n\nx\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 3);
    EXPECT_EQ(*messages.messageAt(0).from(), "a");
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 1);
    EXPECT_EQ(*messages.messageAt(1).from(), "b");
    EXPECT_EQ(messages.messageAt(1).bodyLineCount(), 1);
    // "From: c"'s length has no blank: its header and body are dropped paragraphs, and so is
    // "hello" read as a header.
    EXPECT_EQ(*messages.messageAt(2).from(), "d");
    EXPECT_EQ(messages.messageAt(2).bodyLineCount(), 1);
}

TEST(ScanTest, FileEndingInsideABodyKeepsTheLinesThatWereThere) {
    TempMailbox file("From: x\nContent-Length: 100\n\nline one\nline two");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 2);
    EXPECT_EQ(messages.messageAt(0).bodyWidth(), 8);
}

TEST(ScanTest, FileEndingInsideAHeaderKeepsAMessageWithoutBody) {
    TempMailbox file("From: x\nContent-Length: 10");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(messages.messageAt(0).headerLineCount(), 2);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 0);
    EXPECT_EQ(messages.messageAt(0).blockCount(), 1u);
}

TEST(ScanTest, NegativeLengthKeepsTheMessageWithoutBodyLines) {
    TempMailbox file("From: x\nContent-Length: -5\n\nFrom: y\nContent-Length: 2\n\nab\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 2);
    EXPECT_EQ(*messages.messageAt(0).from(), "x");
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 0);
    ASSERT_EQ(messages.messageAt(0).blockCount(), 1u);
    EXPECT_EQ(*messages.messageAt(1).from(), "y");
    EXPECT_EQ(messages.messageAt(1).bodyLineCount(), 1);
}

TEST(ScanTest, HugeLengthSaturatesAndReadsToTheEnd) {
    TempMailbox file("From: x\nContent-Length: 99999999999999999999999999\n\na\nb\nc\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 3);
}

TEST(ScanTest, LengthNumberAllowsBlanksAndSign) {
    TempMailbox file("From: x\nContent-Length:  \t+4 bytes\n\nab\ncd\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    EXPECT_EQ(messages.messageAt(0).bodyLineCount(), 2);
}

TEST(ScanTest, MessagesAreInTheOrderOfTheirFields) {
    // File order c, a, b, d; d is urgent.
    TempMailbox file("Sender: carl@x\nContent-Length: 2\n\nab\n"
                     "Sender: ann@x\nSubject: Re: plan\nContent-Length: 2\n\nab\n"
                     "Sender: ann@x\nSubject: plan\nContent-Length: 2\n\nab\n"
                     "Sender: zoe@x\nPriority: high\nContent-Length: 2\n\nab\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 4);
    EXPECT_EQ(*messages.messageAt(0).sender(), "zoe@x");
    EXPECT_EQ(*messages.messageAt(1).sender(), "ann@x");
    EXPECT_EQ(*messages.messageAt(2).sender(), "ann@x");
    EXPECT_EQ(*messages.messageAt(3).sender(), "carl@x");
    // Equal subjects after the reply prefix: the earlier position comes first.
    EXPECT_LT(messages.messageAt(1).headerOffset(), messages.messageAt(2).headerOffset());
}

TEST(ScanTest, FileThatDoesNotExistGivesAnEmptyCollection) {
    std::string path = ::testing::TempDir() + "wq-no-such-mailbox.ELM";
    auto messages =
        std::make_unique<TMessagesCollection>(path, TMessagesCollection::memoryNeverLow, nullptr);
    EXPECT_EQ(messages->messageCount(), 0);
    EXPECT_FALSE(messages->fileOpen());
    EXPECT_STREQ(messages->fileName(), path.c_str());
    EXPECT_EQ(messages->useCount, 0);
    messages.reset();
}

TEST(ScanTest, DirectoryIsNotAMailbox) {
    TMessagesCollection messages(::testing::TempDir(), TMessagesCollection::memoryNeverLow,
                                 nullptr);
    EXPECT_EQ(messages.messageCount(), 0);
    EXPECT_FALSE(messages.fileOpen());
}

TEST(ScanTest, FifoIsNotAMailboxAndDoesNotBlock) {
    std::string path = ::testing::TempDir() + "wq-fifo-" + std::to_string(::getpid()) + ".ELM";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    TMessagesCollection messages(path, TMessagesCollection::memoryNeverLow, nullptr);
    ::unlink(path.c_str());
    EXPECT_EQ(messages.messageCount(), 0);
    EXPECT_FALSE(messages.fileOpen());
}

TEST(ScanTest, DeviceIsNotAMailbox) {
    TMessagesCollection messages("/dev/zero", TMessagesCollection::memoryNeverLow, nullptr);
    EXPECT_EQ(messages.messageCount(), 0);
    EXPECT_FALSE(messages.fileOpen());
}

// Root reads every file, so the check runs in a child that gave up its privileges first.
TEST(ScanTest, UnreadableFileGivesAnEmptyCollection) {
    TempMailbox file("From: x\nContent-Length: 2\n\nab\n");
    ASSERT_EQ(::chmod(file.path().c_str(), 0), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            _exit(10);
        }
        TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
        _exit(messages.messageCount() == 0 && !messages.fileOpen() ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ScanTest, EmptyFileGivesNoMessage) {
    TempMailbox file("");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    EXPECT_TRUE(messages.fileOpen());
    EXPECT_EQ(messages.messageCount(), 0);
}

TEST(ScanTest, FixtureWithCrLfLineEnds) {
    TMessagesCollection messages(fixturePath("crlf.ELM"), TMessagesCollection::memoryNeverLow,
                                 nullptr);
    ASSERT_EQ(messages.messageCount(), 2);
    const MessageInfo& first = messages.messageAt(0);
    EXPECT_EQ(*first.sender(), "ann@example.org");
    EXPECT_EQ(*first.from(), "Ann Smith <ann@example.org>");
    EXPECT_EQ(*first.replyTo(), "ann.smith@example.org");
    EXPECT_EQ(*first.subject(), "Lunch");
    EXPECT_EQ(*first.dateText(), "Mon, 12 Jun 1995 10:00:00 +0100");
    EXPECT_EQ(first.date().hour, 9u);
    EXPECT_EQ(first.headerLineCount(), 7);
    EXPECT_EQ(first.bodyLineCount(), 3);
    EXPECT_EQ(first.bodyWidth(), 18);
    const MessageInfo& second = messages.messageAt(1);
    EXPECT_EQ(*second.sender(), "bob@example.org");
    EXPECT_EQ(*second.subject(), "Lunch");
    EXPECT_EQ(second.bodyLineCount(), 2);
}

} // namespace
