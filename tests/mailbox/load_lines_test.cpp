/*
 * Loads body and header lines of small mailboxes and checks which lines are then held, and with
 * what text. Body lines are held in blocks of 50: a requested range is widened to whole blocks,
 * blocks already held are kept, and those outside the range are dropped. Rewriting the file with
 * the same length between two loads tells kept lines from lines read again. Cutting the file short
 * after the scan shows how lines that can no longer be read are filled in.
 */
#include "mailbox/messages_collection.h"
#include "tests/support/temp_mailbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(const HeaderLines& lines) {
    return {lines.begin(), lines.end()};
}

// A message of count body lines "line 0", "line 1", ... (LF ends), so the text of every body
// line tells its number.
std::string numberedMessage(const std::string& from, int count) {
    std::string body;
    for (int i = 0; i < count; ++i) {
        body += "line " + std::to_string(i) + "\n";
    }
    // The length is the exact size of the body, so a message appended to this one begins right
    // after its last line.
    return "From: " + from + "\nSubject: numbers\nContent-Length: " + std::to_string(body.size()) +
           "\n\n" + body;
}

class LoadLinesTest : public ::testing::Test {
protected:
    // Message a has 120 body lines and is followed by message b of 40 lines.
    LoadLinesTest() : file(numberedMessage("a", 120) + numberedMessage("b", 40)) {}

    // Checks that exactly count lines are held from line first on. The text of a line gives its
    // number, so a block put in the wrong place shows up as a wrong number. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    void expectLoaded(const MessageInfo& m, int first, std::size_t count) {
        ASSERT_NE(m.loadedBodyLines(), nullptr);
        EXPECT_EQ(m.firstLoadedLine(), first);
        ASSERT_EQ(m.loadedBodyLines()->size(), count);
        // Lines past the body belong to the next message; check only the body's own.
        for (std::size_t k = 0; k < count && first + static_cast<int>(k) < m.bodyLineCount(); ++k) {
            EXPECT_EQ((*m.loadedBodyLines())[k].text, "line " + std::to_string(first + k));
        }
    }

    // Belongs to the fixture, so the file outlasts the collection that each test makes as a local.
    TempMailbox file;
};

TEST_F(LoadLinesTest, LoadingSequenceKeepsOnlyTheBlocksThatCoverTheRange) {
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 2);
    MessageInfo& a = messages.messageAt(0);
    ASSERT_EQ(a.bodyLineCount(), 120);
    ASSERT_EQ(a.blockCount(), 3u);

    messages.loadBodyLines(0, 0, 19);
    expectLoaded(a, 0, 50);

    messages.loadBodyLines(0, 45, 64);
    expectLoaded(a, 0, 100);

    // Block 2 holds lines 100 to 119 and the next 30 lines of the file (message b's header
    // of 4 lines and its first 26 body lines).
    messages.loadBodyLines(0, 100, 119);
    expectLoaded(a, 100, 50);
    EXPECT_EQ((*a.loadedBodyLines())[20].text, "From: b");
    EXPECT_EQ((*a.loadedBodyLines())[24].text, "line 0");

    // Blocks 0 and 2 have nothing in common, so the held lines are replaced as a whole and the
    // first line goes back to 0.
    messages.loadBodyLines(0, 0, 19);
    expectLoaded(a, 0, 50);
}

TEST_F(LoadLinesTest, BlocksInFrontAreInsertedBeforeTheLoadedOnes) {
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    MessageInfo& a = messages.messageAt(0);
    messages.loadBodyLines(0, 60, 70);
    expectLoaded(a, 50, 50);
    // Block 1 is held already. Block 0 has to go in front of it, and the first held line moves
    // from 50 to 0.
    messages.loadBodyLines(0, 10, 70);
    expectLoaded(a, 0, 100);
}

// The same bytes with "line" written as "LINE": a line read again after the rewrite shows it.
std::string upperCased(std::string text) {
    // The search is case-sensitive, so a replaced word is not found again. The headers do not
    // contain "line ", and both words have four letters, so the offsets found by the scan still
    // fit the rewritten file.
    for (std::size_t at = text.find("line "); at != std::string::npos;
         at = text.find("line ", at + 1)) {
        text.replace(at, 4, "LINE");
    }
    return text;
}

TEST_F(LoadLinesTest, NarrowerRangeTrimsBothEndsWithoutReadingAgain) {
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    MessageInfo& a = messages.messageAt(0);
    messages.loadBodyLines(0, 0, 119);
    // Three blocks make 150 lines: the 120 of the body and 30 of message b.
    expectLoaded(a, 0, 150);
    // From here on a line read from the file would begin with "LINE". expectLoaded wants "line",
    // so it fails if block 1 is read again.
    file.rewrite(upperCased(numberedMessage("a", 120) + numberedMessage("b", 40)));
    messages.loadBodyLines(0, 60, 70);
    // Lines 50 to 99 stay as they were loaded.
    expectLoaded(a, 50, 50);
}

TEST_F(LoadLinesTest, BlockInFrontIsReadAndTheKeptBlockIsNot) {
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    MessageInfo& a = messages.messageAt(0);
    messages.loadBodyLines(0, 60, 119);
    expectLoaded(a, 50, 100);
    file.rewrite(upperCased(numberedMessage("a", 120) + numberedMessage("b", 40)));
    // Needs blocks 0 and 1 while 1 and 2 are held: block 2 is dropped, block 1 kept and only block
    // 0 read.
    messages.loadBodyLines(0, 10, 70);
    ASSERT_NE(a.loadedBodyLines(), nullptr);
    EXPECT_EQ(a.firstLoadedLine(), 0);
    ASSERT_EQ(a.loadedBodyLines()->size(), 100u);
    EXPECT_EQ((*a.loadedBodyLines())[0].text, "LINE 0");
    // The change of case between indexes 49 and 50 is the border between the block just read and
    // the kept one.
    EXPECT_EQ((*a.loadedBodyLines())[49].text, "LINE 49");
    EXPECT_EQ((*a.loadedBodyLines())[50].text, "line 50");
    EXPECT_EQ((*a.loadedBodyLines())[99].text, "line 99");
}

TEST_F(LoadLinesTest, RangeOverThreeBlocksLoadsThemInOnePass) {
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    MessageInfo& a = messages.messageAt(0);
    // The range touches blocks 0 and 2 with a single line each, 49 and 100, and still brings in
    // both blocks whole.
    messages.loadBodyLines(0, 49, 100);
    expectLoaded(a, 0, 150);
}

TEST_F(LoadLinesTest, LastMessageBlockEndsAtTheEndOfTheFile) {
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    MessageInfo& b = messages.messageAt(1);
    ASSERT_EQ(*b.from(), "b");
    messages.loadBodyLines(1, 0, 39);
    // Nothing follows message b in the file, so its block stops at 40 lines instead of running on
    // to 50.
    expectLoaded(b, 0, 40);
}

TEST_F(LoadLinesTest, AfterReleaseTheNextLoadReadsOnlyItsOwnRange) {
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    MessageInfo& a = messages.messageAt(0);
    messages.loadBodyLines(0, 0, 99);
    expectLoaded(a, 0, 100);
    a.releaseBodyLines();
    EXPECT_EQ(a.loadedBodyLines(), nullptr);
    EXPECT_EQ(a.firstLoadedLine(), 0);
    messages.loadBodyLines(0, 55, 60);
    expectLoaded(a, 50, 50);
}

TEST_F(LoadLinesTest, RangePastTheBodyLoadsNothing) {
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    MessageInfo& a = messages.messageAt(0);
    messages.loadBodyLines(0, 0, 10);
    // Nothing of the range lies in the body: what was loaded goes and nothing is loaded.
    messages.loadBodyLines(0, 500, 510);
    EXPECT_EQ(a.loadedBodyLines(), nullptr);
    EXPECT_EQ(a.firstLoadedLine(), 0);
    messages.loadBodyLines(0, 150, 150);
    EXPECT_EQ(a.loadedBodyLines(), nullptr);
    // The last block still loads, with the lines of the file after the body.
    messages.loadBodyLines(0, 119, 130);
    expectLoaded(a, 100, 50);
}

TEST(LoadBodyLinesTest, MessageWithoutBodyLinesLoadsNothing) {
    // A length of -1 does not discard the message: it is counted, but there is no body line to
    // load.
    TempMailbox file("From: x\nContent-Length: -1\n\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    messages.loadBodyLines(0, 0, 19);
    EXPECT_EQ(messages.messageAt(0).loadedBodyLines(), nullptr);
}

TEST(LoadBodyLinesTest, LinesAreTrimmedAndMarkedQuoted) {
    std::string body = "  > quoted  \r\n:colon\r\n\t> tab\r\n\r\nplain > not\r\n>\r\n   \r\n";
    // Content-Length counts each CR LF as one byte here, so the seven line ends take 7 off the
    // size of the string.
    TempMailbox file("From: x\r\nContent-Length: " + std::to_string(body.size() - 7) + "\r\n\r\n" +
                     body);
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    const MessageInfo& m = messages.messageAt(0);
    ASSERT_EQ(m.bodyLineCount(), 7);
    // "\t> tab": the tab to column 8, then five characters.
    EXPECT_EQ(m.bodyWidth(), 13);
    messages.loadBodyLines(0, 0, 6);
    ASSERT_NE(m.loadedBodyLines(), nullptr);
    const auto& lines = *m.loadedBodyLines();
    ASSERT_EQ(lines.size(), 7u);
    // Blanks at the end are cut and those in front are kept, as the quote mark is looked for
    // behind them.
    EXPECT_EQ(lines[0].text, "  > quoted");
    EXPECT_EQ(lines[0].quoted, 1);
    EXPECT_EQ(lines[1].text, ":colon");
    EXPECT_EQ(lines[1].quoted, 1);
    EXPECT_EQ(lines[2].text, "\t> tab");
    // Spaces in front of the mark are passed over but a tab is not, so this line does not count as
    // quoted.
    EXPECT_EQ(lines[2].quoted, 0);
    EXPECT_EQ(lines[3].text, "");
    EXPECT_EQ(lines[3].quoted, 0);
    // A mark in the middle of a line does not make it a quoted one.
    EXPECT_EQ(lines[4].quoted, 0);
    EXPECT_EQ(lines[5].quoted, 1);
    EXPECT_EQ(lines[6].text, "");
}

TEST(LoadBodyLinesTest, LongLineIsLoadedAsItsPieces) {
    std::string text =
        "From: x\nContent-Length: 1101\n\n" + std::string(1000, 'a') + std::string(100, 'b') + "\n";
    TempMailbox file(text);
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    messages.loadBodyLines(0, 0, 2);
    const auto& lines = *messages.messageAt(0).loadedBodyLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, std::string(510, 'a'));
    EXPECT_EQ(lines[1].text, std::string(490, 'a') + std::string(20, 'b'));
    EXPECT_EQ(lines[2].text, std::string(80, 'b'));
}

TEST(LoadHeaderLinesTest, HeaderLinesAreReadOnceAndKeptUntilReleased) {
    TempMailbox file(
        "\n\nFrom: Ann  \r\nSubject: Hi\r\n folded\r\nContent-Length: 3\r\n\r\nab\r\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    MessageInfo& m = messages.messageAt(0);
    messages.loadHeaderLines(0);
    ASSERT_NE(m.loadedHeaderLines(), nullptr);
    // The empty lines before the header are left out, trailing blanks are cut, and the folded line
    // stays a separate entry with its leading space.
    std::vector<std::string> expected = {"From: Ann", "Subject: Hi", " folded",
                                         "Content-Length: 3"};
    EXPECT_EQ(linesOf(*m.loadedHeaderLines()), expected);

    // Same length, other bytes: a second load must not read the file again.
    file.rewrite("\n\nFrom: Bob  \r\nSubject: Hi\r\n folded\r\nContent-Length: 3\r\n\r\nab\r\n");
    messages.loadHeaderLines(0);
    EXPECT_EQ(linesOf(*m.loadedHeaderLines()), expected);

    // Only after the release does the next load go to the file, where it finds the rewritten
    // sender.
    m.releaseHeaderLines();
    EXPECT_EQ(m.loadedHeaderLines(), nullptr);
    messages.loadHeaderLines(0);
    ASSERT_NE(m.loadedHeaderLines(), nullptr);
    EXPECT_EQ((*m.loadedHeaderLines())[0], "From: Bob");
}

TEST(ShrunkFileTest, BlocksTheFileCanNoLongerFillAreFilledWithEmptyLines) {
    // 120 body lines "line N"; lines 0-9 take 70 bytes, 10-99 take 720, 100-119 take 180.
    std::string body;
    for (int i = 0; i < 120; ++i) {
        body += "line " + std::to_string(i) + "\n";
    }
    std::string header = "From: x\nContent-Length: " + std::to_string(body.size()) + "\n\n";
    TempMailbox file(header + body);
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    MessageInfo& m = messages.messageAt(0);
    ASSERT_EQ(m.bodyLineCount(), 120);

    // Cut the file after body line 59 ("line 59\n" ends at 70 + 50 * 8 bytes of body).
    file.truncate(static_cast<long long>(header.size()) + 70 + 50 * 8);
    messages.loadBodyLines(0, 40, 110);
    ASSERT_NE(m.loadedBodyLines(), nullptr);
    EXPECT_EQ(m.firstLoadedLine(), 0);
    ASSERT_EQ(m.loadedBodyLines()->size(), 120u);
    EXPECT_EQ((*m.loadedBodyLines())[59].text, "line 59");
    EXPECT_EQ((*m.loadedBodyLines())[60].text, "");
    EXPECT_EQ((*m.loadedBodyLines())[119].text, "");

    // A block in front of loaded ones is filled to all its 50 lines as well.
    file.truncate(static_cast<long long>(header.size()) + 70);
    m.releaseBodyLines();
    messages.loadBodyLines(0, 110, 119);
    ASSERT_EQ(m.loadedBodyLines()->size(), 20u);
    // Blocks 0 and 1 go in front of the held block 2. The file yields just 10 lines for them;
    // without filling up to 100, the lines of block 2 would move to wrong numbers.
    messages.loadBodyLines(0, 0, 119);
    ASSERT_EQ(m.firstLoadedLine(), 0);
    ASSERT_EQ(m.loadedBodyLines()->size(), 120u);
    EXPECT_EQ((*m.loadedBodyLines())[9].text, "line 9");
    EXPECT_EQ((*m.loadedBodyLines())[10].text, "");
    EXPECT_EQ((*m.loadedBodyLines())[100].text, "");
}

TEST(ShrunkFileTest, HeaderLinesStopAtTheEndOfTheFile) {
    TempMailbox file("From: x\nSubject: s\nContent-Length: 2\n\nab\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    // 12 bytes are "From: x" with its line feed, 8 bytes, and the first 4 of the next line. Header
    // lines are not filled up: the cut line is the last one.
    file.truncate(12);
    messages.loadHeaderLines(0);
    ASSERT_NE(messages.messageAt(0).loadedHeaderLines(), nullptr);
    std::vector<std::string> expected = {"From: x", "Subj"};
    EXPECT_EQ(linesOf(*messages.messageAt(0).loadedHeaderLines()), expected);
}

TEST(ShrunkFileTest, EmptiedFileGivesEmptyLinesUpToTheBody) {
    TempMailbox file("From: x\nContent-Length: 6\n\nab\ncd\n");
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 1);
    file.truncate(0);
    messages.loadBodyLines(0, 0, 1);
    ASSERT_NE(messages.messageAt(0).loadedBodyLines(), nullptr);
    // Even with nothing to read, the two lines of the body are held as empty ones.
    ASSERT_EQ(messages.messageAt(0).loadedBodyLines()->size(), 2u);
    EXPECT_EQ((*messages.messageAt(0).loadedBodyLines())[1].text, "");
}

} // namespace
