/*
 * Checks generated test mailboxes from two sides. Texts that differ in one option are compared
 * byte for byte, which shows what that option changes and that the rest stays put. Other checks
 * write the text to a temporary file and open it as a message collection, so that the reader's
 * counts, order and decoded subjects are held against what the generator was asked for or
 * reported. Where a check depends on how many messages got a feature the seed is fixed, so its
 * loose bounds give the same result on each run.
 */
#include "mailbox/messages_collection.h"
#include "mime/encoded_words.h"
#include "tests/support/temp_mailbox.h"
#include "tools/counted_length.h"
#include "tools/mailbox_generator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A piece holds at most 510 characters and counts one more for its end, so 1100 characters are
// pieces of 510, 510 and 80 and count 511 + 511 + 81 = 1103. An empty text is still one piece and
// counts 1.
TEST(MailboxGeneratorTest, CountedLengthFollowsThePieces) {
    EXPECT_EQ(countedLength(""), 1);
    EXPECT_EQ(countedLength("ab"), 3);
    EXPECT_EQ(countedLength("ab\r"), 3);
    EXPECT_EQ(countedLength("\r"), 1);
    EXPECT_EQ(countedLength(std::string(1100, 'a')), 511 + 511 + 81);
    // 510 characters: a full piece and the empty piece after it.
    EXPECT_EQ(countedLength(std::string(510, 'a')), 511 + 1);
    // The carriage return is left out before the text is cut: were it the 511th character, the
    // last piece would count 2 instead of 1.
    EXPECT_EQ(countedLength(std::string(510, 'a') + "\r"), 511 + 1);
    EXPECT_EQ(pieceCount(std::string(1100, 'a')), 3);
    EXPECT_EQ(pieceCount(std::string(510, 'a')), 2);
    EXPECT_EQ(pieceCount(""), 1);
}

// Other tests here rely on this: they compare two generated texts and put the difference down to
// the option they changed.
TEST(MailboxGeneratorTest, SameSeedGivesTheSameBytes) {
    MailboxGeneratorOptions options;
    options.seed = 42;
    options.messages = 30;
    std::string first = MailboxGenerator::generate(options);
    EXPECT_EQ(MailboxGenerator::generate(options), first);
    options.seed = 43;
    EXPECT_NE(MailboxGenerator::generate(options), first);
}

// The lines of the text without those that begin with prefix.
std::string without(const std::string& text, const std::string& prefix) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        // The end goes past the newline so that a kept line keeps its own; a last line with no
        // newline runs to the end of the text. Either way at moves forward and the loop ends.
        end = end == std::string::npos ? text.size() : end + 1;
        // A line shorter than the prefix is compared together with the start of the next one,
        // which cannot match while the prefix holds no newline.
        if (text.compare(at, prefix.size(), prefix) != 0) {
            out.append(text, at, end - at);
        }
        at = end;
    }
    return out;
}

// Every message gets its Sender: line, the author's bare address; nothing else changes, and
// without the option a mailbox is what it always was.
TEST(MailboxGeneratorTest, SenderAlwaysAddsOnlyTheMissingSenderLines) {
    MailboxGeneratorOptions options;
    options.seed = 9;
    options.messages = 200;
    const std::string plain = MailboxGenerator::generate(options);
    options.senderAlways = true;
    const std::string always = MailboxGenerator::generate(options);
    EXPECT_GT(always.size(), plain.size());
    // The plain text may have some Sender: lines already, so they are taken out of both texts
    // before comparing.
    EXPECT_EQ(without(always, "Sender: "), without(plain, "Sender: "));
    TempMailbox file(always);
    TMessagesCollection mailbox(file.path(), TMessagesCollection::memoryNeverLow, nullptr, 0);
    ASSERT_EQ(mailbox.messageCount(), 200);
    for (std::int32_t i = 0; i < mailbox.messageCount(); ++i) {
        const MessageInfo& info = mailbox.messageAt(i);
        ASSERT_TRUE(info.sender().has_value()) << i;
        ASSERT_TRUE(info.from().has_value()) << i;
        // The brackets are part of the search, so a sender that is just a piece of the author's
        // address does not pass.
        EXPECT_NE(info.from()->find("<" + std::string(*info.sender()) + ">"), std::string::npos)
            << *info.from();
    }
}

// MIME messages come only when asked for: asked for none, the bytes are the plain mailbox's.
TEST(MailboxGeneratorTest, MimeMessagesComeOnlyWhenAskedFor) {
    MailboxGeneratorOptions options;
    options.seed = 9;
    options.messages = 200;
    const std::string plain = MailboxGenerator::generate(options);
    EXPECT_EQ(plain.find("MIME-Version"), std::string::npos);
    // 1000 in 10000 is one message in ten, about 20 of the 200; the bounds of 5 and 40 leave room
    // for chance draws.
    options.mimePer10000 = 1000;
    const std::string mime = MailboxGenerator::generate(options);
    std::size_t count = 0;
    for (std::size_t at = mime.find("MIME-Version: 1.0\r\n"); at != std::string::npos;
         at = mime.find("MIME-Version: 1.0\r\n", at + 1)) {
        ++count;
    }
    EXPECT_GT(count, 5u);
    EXPECT_LT(count, 40u);
}

TEST(MailboxGeneratorTest, EncodedSubjectsDecodeToTheirTexts) {
    MailboxGeneratorOptions options;
    options.seed = 9;
    options.messages = 300;
    options.maxBodyLines = 3;
    const std::string plain = MailboxGenerator::generate(options);
    options.encodedSubjectsPer10000 = 0;
    EXPECT_EQ(MailboxGenerator::generate(options), plain); // off: the same bytes
    options.encodedSubjectsPer10000 = 10000;
    const std::string encoded = MailboxGenerator::generate(options);
    // Every encoded word of at most 75 characters.
    for (std::size_t at = encoded.find("=?utf-8?"); at != std::string::npos;
         at = encoded.find("=?utf-8?", at + 1)) {
        // The search for the end starts 10 characters on, behind the encoding letter and its
        // question mark. That question mark followed by an encoded text that begins with "=" would
        // otherwise be taken for the closing "?=" and the word measured too short.
        EXPECT_LE(encoded.find("?=", at + 10) + 2 - at, 75u) << at;
    }
    TempMailbox file(encoded);
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow,
                                 &EncodedWords::decode);
    ASSERT_EQ(messages.messageCount(), 300);
    for (std::int32_t i = 0; i < messages.messageCount(); ++i) {
        const MessageInfo& m = messages.messageAt(i);
        ASSERT_TRUE(m.decoded(HeaderText::subject)) << *m.subject();
        const std::string_view shown = *m.shownSubject();
        // The accented letter takes two bytes in UTF-8, so the ending with its blank is 6 bytes
        // long. For a shorter subject the start would wrap round and substr would throw, which
        // fails the test as well.
        EXPECT_EQ(shown.substr(shown.size() - 6), " caf\xC3\xA9") << shown;
        EXPECT_EQ(shown.find("=?"), std::string_view::npos) << shown;
    }
}

// Without "Sender:" lines the choices give the same bytes; with alike senders every message
// has one of u1000 to u5999, with one sender every message the same.
TEST(MailboxGeneratorTest, SenderChoicesChangeOnlyTheSenderLines) {
    MailboxGeneratorOptions options;
    options.seed = 9;
    options.messages = 400;
    // The Sender: lines of a mailbox.
    auto sendersOf = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        // getline cuts at the newline and leaves the carriage return, so the lines compared below
        // end in "\r".
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("Sender: ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    };
    const std::string varied = MailboxGenerator::generate(options);
    const std::string rest = without(varied, "Sender: ");
    EXPECT_GT(sendersOf(varied).size(), 0u);
    EXPECT_LT(sendersOf(varied).size(), 400u);

    options.senders = GeneratedSenders::alike;
    const std::string alike = MailboxGenerator::generate(options);
    EXPECT_EQ(without(alike, "Sender: "), rest);
    std::set<std::string> distinct;
    for (const std::string& line : sendersOf(alike)) {
        // The length is checked first so that the cuts at fixed places stay inside the line:
        // "Sender: u" fills places 0 to 8, the four digits 9 to 12, and the host starts at 13.
        ASSERT_EQ(line.size(), std::string("Sender: u1000@example.org\r").size()) << line;
        ASSERT_EQ(line.substr(0, 9), "Sender: u");
        int number = std::stoi(line.substr(9, 4));
        ASSERT_GE(number, 1000);
        ASSERT_LE(number, 5999);
        ASSERT_EQ(line.substr(13), "@example.org\r");
        distinct.insert(line);
    }
    EXPECT_EQ(sendersOf(alike).size(), 400u);
    // 400 even draws from 5000 numbers give about 384 different ones, so more than 300 tells
    // varied senders from a few repeated ones.
    EXPECT_GT(distinct.size(), 300u);

    options.senders = GeneratedSenders::one;
    const std::string one = MailboxGenerator::generate(options);
    EXPECT_EQ(without(one, "Sender: "), rest);
    const std::vector<std::string> ones = sendersOf(one);
    EXPECT_EQ(ones.size(), 400u);
    for (const std::string& line : ones) {
        ASSERT_EQ(line, "Sender: owner-list@lists.example.org\r");
    }
}

TEST(MailboxGeneratorTest, LineEndsFollowTheOption) {
    MailboxGeneratorOptions options;
    options.messages = 5;
    options.crlf = false;
    EXPECT_EQ(MailboxGenerator::generate(options).find('\r'), std::string::npos);
    options.crlf = true;
    std::string crlf = MailboxGenerator::generate(options);
    for (std::size_t i = crlf.find('\n'); i != std::string::npos; i = crlf.find('\n', i + 1)) {
        // For a newline as the first byte i - 1 would wrap round, so this has to hold before the
        // byte in front is read.
        ASSERT_GT(i, 0u);
        ASSERT_EQ(crlf[i - 1], '\r') << "at byte " << i;
    }
}

TEST(MailboxGeneratorTest, FileBytesDifferOnlyWhereLinesAreLong) {
    MailboxGeneratorOptions options;
    options.seed = 5;
    options.messages = 20;
    options.longLinesPer10000 = 0;
    std::string counted = MailboxGenerator::generate(options);
    options.fileBytes = true;
    EXPECT_EQ(MailboxGenerator::generate(options), counted);

    // With long lines the transport's number is smaller by one byte for each extra piece.
    options.longLinesPer10000 = 10000;
    std::string bytes = MailboxGenerator::generate(options);
    options.fileBytes = false;
    std::string pieces = MailboxGenerator::generate(options);
    EXPECT_NE(bytes, pieces);
    // A smaller number takes as many digits or fewer, 999 in place of 1001 for example, so the
    // text may keep its size but not grow.
    EXPECT_LE(bytes.size(), pieces.size());
}

struct ReaderCase {
    bool crlf;
    int longLines;
};

// GoogleTest finds this by its name and argument type and prints the case with it; otherwise a
// failing case would show as raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << (c.crlf ? "CR LF" : "LF") << " lines, " << c.longLines << " long lines in 10000";
}

class GeneratedMailboxTest : public ::testing::TestWithParam<ReaderCase> {};

// Every generated message is found whole: the reader and the generator agree on the count of
// messages and of body lines, and no line is wider than the reader's pieces.
TEST_P(GeneratedMailboxTest, ReaderFindsEveryMessageWhole) {
    MailboxGeneratorOptions options;
    options.seed = 7;
    options.messages = 200;
    options.maxBodyLines = 120;
    options.crlf = GetParam().crlf;
    options.longLinesPer10000 = GetParam().longLines;
    options.attachmentsPer10000 = 100;
    options.attachmentMinLines = 60;
    options.attachmentMaxLines = 300;
    // Filled by generate, so that the pieces it counted can be compared with the body lines summed
    // over the collection.
    MailboxGeneratorTotals totals;
    TempMailbox file(MailboxGenerator::generate(options, &totals));
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 200);
    long long pieces = 0;
    for (std::int32_t i = 0; i < messages.messageCount(); ++i) {
        const MessageInfo& m = messages.messageAt(i);
        pieces += m.bodyLineCount();
        EXPECT_LE(m.bodyWidth(), 510);
        EXPECT_TRUE(m.from().has_value());
        EXPECT_TRUE(m.subject().has_value());
        EXPECT_TRUE(m.dateText().has_value());
        // A block holds 50 body lines and the last one may be partly filled: 50 lines give 49 / 50
        // + 1 = 1 block, 51 give 2 and 300 give 6.
        EXPECT_EQ(m.blockCount(), static_cast<std::size_t>((m.bodyLineCount() - 1) / 50 + 1));
    }
    EXPECT_EQ(pieces, totals.bodyPieces);
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneratedMailboxTest,
                         ::testing::Values(ReaderCase{true, 0}, ReaderCase{false, 0},
                                           ReaderCase{true, 500}, ReaderCase{false, 500}));

TEST(MailboxGeneratorTest, OrderOfAGeneratedMailboxHoldsPairwise) {
    MailboxGeneratorOptions options;
    options.seed = 3;
    options.messages = 300;
    options.maxBodyLines = 5;
    TempMailbox file(MailboxGenerator::generate(options));
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, nullptr);
    ASSERT_EQ(messages.messageCount(), 300);
    for (std::int32_t i = 1; i < messages.messageCount(); ++i) {
        const MessageInfo& a = messages.messageAt(i - 1);
        const MessageInfo& b = messages.messageAt(i);
        // false is less than true, so this fails just when an urgent message follows one that is
        // not urgent.
        ASSERT_LE(b.urgent(), a.urgent()) << "urgent first, at " << i;
        if (a.urgent() == b.urgent()) {
            // A missing sender is compared as the empty text and so comes first within its group.
            std::string sa(a.sender().value_or(""));
            std::string sb(b.sender().value_or(""));
            for (char& c : sa) {
                // Folding to capitals rather than small letters matters for the characters between
                // Z and a: an underscore is 95, so it sorts after B (66) but would sort before b
                // (98).
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            }
            for (char& c : sb) {
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            }
            ASSERT_LE(sa, sb) << "senders in order, at " << i;
        }
    }
}

} // namespace
