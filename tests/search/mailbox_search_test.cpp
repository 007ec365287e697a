// Find in a mailbox: the order of the visit, header values, bodies as the message window
// shows them, going on after a match, and the pass of the workers over a large mailbox.

#include "search/mailbox_search.h"

#include "mailbox/message_info.h"
#include "mime/message_decoder.h"
#include "search/body_pass.h"
#include "search/message_body_search.h"
#include "tests/support/mailbox_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/mailbox_generator.h"
#include "tv/cell_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A message with the given subject, sender and body lines; the mailbox keeps them in the
// order of their senders, so the senders give the order: "a1@x", "a2@x", ...
std::string message(const std::string& sender, const std::string& subject,
                    const std::vector<std::string>& body, const std::string& from = "Someone") {
    std::string text;
    for (const std::string& line : body) {
        text += line + "\n";
    }
    return mailboxMessage("From: " + from + "\nSender: " + sender + "\nSubject: " + subject + "\n",
                          text);
}

std::string sender(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "m%04d@x", i);
    return name;
}

FindRequest request(const std::string& text, bool body = false, bool headers = true,
                    bool caseSensitive = false) {
    FindRequest r;
    r.text = text;
    r.sendersAndFrom = headers;
    r.subject = headers;
    r.body = body;
    r.caseSensitive = caseSensitive;
    return r;
}

// Runs the search to its end as the program does.
std::optional<FoundPlace> find(const TMessagesCollection& mailbox, const FindRequest& r,
                               std::int32_t current,
                               const std::optional<FoundPlace>& resume = std::nullopt) {
    MailboxSearch search(mailbox, r, cellWidth);
    if (!search.start(current, resume)) {
        while (!search.waitFor(50)) {
        }
    }
    return search.result();
}

// Where each message of a small mailbox was found, by index, or -1.
std::int32_t foundIndex(const std::optional<FoundPlace>& place) {
    return place ? place->index : -1;
}

class MailboxSearchTest : public ::testing::Test {
protected:
    std::unique_ptr<TMessagesCollection> open(const std::string& bytes) {
        return openMailbox(dir, "FIND.ELM", bytes);
    }
    TempDir dir;
};

TEST_F(MailboxSearchTest, StartsAfterTheCurrentMessageWrapsAndLooksAtItLast) {
    std::string bytes;
    for (int i = 0; i < 5; ++i) {
        bytes += message(sender(i), i == 1 || i == 3 ? "budget talk" : "lunch", {"nothing"});
    }
    auto mailbox = open(bytes);
    ASSERT_EQ(mailbox->messageCount(), 5);
    EXPECT_EQ(foundIndex(find(*mailbox, request("budget"), 0)), 1);
    EXPECT_EQ(foundIndex(find(*mailbox, request("budget"), 1)), 3);
    EXPECT_EQ(foundIndex(find(*mailbox, request("budget"), 3)), 1);
    EXPECT_EQ(foundIndex(find(*mailbox, request("budget"), 4)), 1);
    EXPECT_EQ(foundIndex(find(*mailbox, request("nowhere"), 2)), -1);
}

TEST_F(MailboxSearchTest, TheCurrentMessageAsTheOnlyMatchIsFound) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) {
        bytes += message(sender(i), i == 2 ? "the one" : "other", {"body " + std::to_string(i)});
    }
    auto mailbox = open(bytes);
    EXPECT_EQ(foundIndex(find(*mailbox, request("THE ONE"), 2)), 2);
    // In the body as well, and also when it was found there before.
    const auto place = find(*mailbox, request("body 2", true), 2);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->index, 2);
    EXPECT_TRUE(place->inBody);
    EXPECT_EQ(foundIndex(find(*mailbox, request("body 2", true), 2, place)), 2);
}

TEST_F(MailboxSearchTest, AMailboxOfOneMessage) {
    auto mailbox = open(message("only@x", "Alone", {"just this"}));
    EXPECT_EQ(foundIndex(find(*mailbox, request("alone"), 0)), 0);
    EXPECT_EQ(foundIndex(find(*mailbox, request("this", true), 0)), 0);
    EXPECT_EQ(foundIndex(find(*mailbox, request("that", true), 0)), -1);
}

TEST_F(MailboxSearchTest, EachCheckBoxChoosesItsPlaces) {
    auto mailbox = open(message("ann@x", "Plans", {"see you at the zoo"}, "Zed <zed@y>") +
                        message("bob@x", "Zoo trip", {"nothing"}));
    ASSERT_EQ(mailbox->messageCount(), 2);
    // Sender and From only: the From of the first; the subject of the second is not looked at.
    FindRequest from = request("zed");
    from.subject = false;
    EXPECT_EQ(foundIndex(find(*mailbox, from, 1)), 0);
    FindRequest zooInFrom = request("zoo");
    zooInFrom.subject = false;
    EXPECT_EQ(foundIndex(find(*mailbox, zooInFrom, 0)), -1);
    // The Sender: address counts as well.
    from.text = "bob@";
    EXPECT_EQ(foundIndex(find(*mailbox, from, 0)), 1);
    // Subject only.
    FindRequest subject = request("zoo");
    subject.sendersAndFrom = false;
    EXPECT_EQ(foundIndex(find(*mailbox, subject, 1)), 1);
    // Body only: the first message, not the second's subject.
    EXPECT_EQ(foundIndex(find(*mailbox, request("zoo", true, false), 0)), 0);
    // Nothing asked for finds nothing.
    EXPECT_EQ(foundIndex(find(*mailbox, request("zoo", false, false), 0)), -1);
}

TEST_F(MailboxSearchTest, HeaderValuesComeBeforeTheBodyOfTheSameMessage) {
    auto mailbox =
        open(message(sender(0), "x", {"y"}) + message(sender(1), "kernel", {"the kernel again"}));
    const auto place = find(*mailbox, request("kernel", true), 0);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->index, 1);
    EXPECT_FALSE(place->inBody);
    // Going on from there: the same message's body.
    const auto next = find(*mailbox, request("kernel", true), 1, place);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->index, 1);
    EXPECT_TRUE(next->inBody);
    EXPECT_EQ(next->match, (TextMatch{4, 10}));
}

TEST_F(MailboxSearchTest, FindNextGoesOnWithinTheMessageFirst) {
    auto mailbox = open(message(sender(0), "a", {"word", "x word word"}) +
                        message(sender(1), "b", {"a word"}));
    const FindRequest r = request("word", true, false);
    std::optional<FoundPlace> place = find(*mailbox, r, 1);
    std::vector<std::string> seen;
    for (int i = 0; i < 5 && place; ++i) {
        seen.push_back(std::to_string(place->index) + ":" + std::to_string(place->line) + ":" +
                       std::to_string(place->match.start));
        place = find(*mailbox, r, place->index, place);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0:0:0", "0:1:2", "0:1:7", "1:0:2", "0:0:0"}));
}

TEST_F(MailboxSearchTest, BodiesAreMatchedAsTheWindowShowsThem) {
    const std::string longLine =
        std::string(505, 'a') + "needle" + std::string(20, 'b') + "pin" + std::string(10, 'c');
    auto mailbox = open(
        message(sender(0), "s", {"first line ends", "here second", "trailing   ", "", longLine}));
    const auto at = [&](const std::string& text) {
        return find(*mailbox, request(text, true, false), 0);
    };
    // A match never spans two lines, nor the blanks cut at a line's end.
    EXPECT_FALSE(at("ends here"));
    EXPECT_FALSE(at("trailing "));
    EXPECT_TRUE(at("trailing"));
    // A text longer than any line.
    EXPECT_FALSE(at(std::string(600, 'a')));
    // A line of more than 510 characters shows as pieces of 510: one cut by the edge of a
    // piece is not found, one inside the second piece is, on the line after the first piece.
    EXPECT_FALSE(at("needle"));
    const auto pin = at("pin");
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->line, 5);
    EXPECT_EQ(pin->match, (TextMatch{21, 24}));
}

TEST_F(MailboxSearchTest, Utf8TextWithAndWithoutCase) {
    auto mailbox = open(message(sender(0), "Grüße aus Köln", {"ÄRGER im Büro"}) +
                        message(sender(1), "x", {"nothing"}));
    EXPECT_EQ(foundIndex(find(*mailbox, request("GRÜSSE"), 1)), -1); // simple folding only
    EXPECT_EQ(foundIndex(find(*mailbox, request("KÖLN"), 1)), 0);
    EXPECT_EQ(foundIndex(find(*mailbox, request("KÖLN", false, true, true), 1)), -1);
    EXPECT_EQ(foundIndex(find(*mailbox, request("Köln", false, true, true), 1)), 0);
    const auto body = find(*mailbox, request("ärger im büro", true, false), 1);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->match, (TextMatch{0, 15}));
    EXPECT_FALSE(find(*mailbox, request("ärger", true, false, true), 1));
}

// Header values are matched as the overview and the strip show them, encoded words decoded.
TEST_F(MailboxSearchTest, EncodedWordsAreMatchedDecoded) {
    auto mailbox = open(message(sender(0), "=?utf-8?q?Gr=C3=BC=C3=9Fe?= aus K=C3=B6ln", {"nothing"},
                                "=?iso-8859-1?q?J=F6rg?= <j@x>") +
                        message(sender(1), "x", {"nothing"}) +
                        // "Straße in Köln" in a B word.
                        message(sender(2), "=?utf-8?b?U3RyYcOfZSBpbiBLw7Zsbg==?=", {"nothing"}));
    EXPECT_EQ(foundIndex(find(*mailbox, request("grüße"), 1)), 0);
    EXPECT_EQ(foundIndex(find(*mailbox, request("jörg"), 1)), 0);
    // The text outside the words stays as it stands.
    EXPECT_EQ(foundIndex(find(*mailbox, request("K=C3=B6ln"), 1)), 0);
    EXPECT_EQ(foundIndex(find(*mailbox, request("utf-8"), 1)), -1);
    EXPECT_EQ(foundIndex(find(*mailbox, request("STRASSE"), 1)), -1); // simple folding only
    EXPECT_EQ(foundIndex(find(*mailbox, request("in KÖLN"), 1)), 2);
    EXPECT_EQ(foundIndex(find(*mailbox, request("U3RyYcOf"), 1)), -1);
}

TEST_F(MailboxSearchTest, AMatchOnlyInABase64BodyIsFoundThroughTheDecodedText) {
    // "Meet me at the lighthouse\n" in base64; the raw lines hold no such word.
    auto mailbox = open(mailboxMessage("From: a@x\nSender: m0000@x\nSubject: s\nMIME-Version: 1.0\n"
                                       "Content-Type: text/plain; charset=utf-8\n"
                                       "Content-Transfer-Encoding: base64\n",
                                       "TWVldCBtZSBhdCB0aGUgbGlnaHRob3VzZQo=\n") +
                        message(sender(1), "plain", {"TWVldCBtZSBhdCB0aGUgbGlnaHRob3VzZQo="}));
    ASSERT_EQ(mailbox->messageCount(), 2);
    const auto place = find(*mailbox, request("LIGHTHOUSE", true, false), 1);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->index, 0);
    EXPECT_EQ(place->line, 0);
    EXPECT_EQ(place->match, (TextMatch{15, 25}));
    // The encoded text is found only where it is shown as it stands.
    EXPECT_EQ(foundIndex(find(*mailbox, request("TWVldCBt", true, false, true), 1)), 1);
    EXPECT_EQ(foundIndex(find(*mailbox, request("TWVldCBt", true, false, true), 0)), 1);
}

// More messages than the search looks at at once: the rest goes to the workers' pass.
class LargeMailboxSearchTest : public MailboxSearchTest {
protected:
    static constexpr int count = 300;

    void SetUp() override {
        std::string bytes;
        for (int i = 0; i < count; ++i) {
            std::vector<std::string> body{"line one of " + std::to_string(i), "filler text"};
            if (i == 150) {
                body.push_back("the rare word quokka");
            }
            if (i == 200) {
                body.push_back("Quokka again");
            }
            bytes += message(sender(i), i == 250 ? "about a quokka" : "subject", body);
            if (i == 100) {
                // Lines between two messages belong to neither: no body holds them.
                bytes += "a lost quokka\n\n";
            }
        }
        mailbox = open(bytes);
        ASSERT_EQ(mailbox->messageCount(), count);
    }
    std::unique_ptr<TMessagesCollection> mailbox;
};

TEST_F(LargeMailboxSearchTest, FarBodiesAreFoundByTheWorkers) {
    const auto place = find(*mailbox, request("quokka", true, false), 10);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->index, 150);
    EXPECT_EQ(place->line, 2);
    EXPECT_EQ(place->match, (TextMatch{14, 20}));
    EXPECT_EQ(foundIndex(find(*mailbox, request("quokka", true, false), 150)), 200);
    EXPECT_EQ(foundIndex(find(*mailbox, request("quokka", true, false), 200)), 150);
    EXPECT_EQ(foundIndex(find(*mailbox, request("quokka", true, false, true), 10)), 150);
    EXPECT_EQ(foundIndex(find(*mailbox, request("Quokka", true, false, true), 10)), 200);
    EXPECT_FALSE(find(*mailbox, request("wallaby", true, false), 10));
}

TEST_F(LargeMailboxSearchTest, LinesBetweenMessagesAreInNoBody) {
    EXPECT_EQ(foundIndex(find(*mailbox, request("lost quokka", true, false), 20)), -1);
    EXPECT_EQ(foundIndex(find(*mailbox, request("quokka", true, false), 20)), 150);
}

TEST_F(MailboxSearchTest, ABodyLargerThanAChunkIsSearchedInParts) {
    // 100,000 lines of about 60 bytes: more than a chunk, and more than is searched at once.
    std::vector<std::string> lines;
    for (int i = 0; i < 100000; ++i) {
        lines.push_back("line " + std::to_string(i) +
                        " of a long attachment, nothing at all to see here");
    }
    lines[80000] = "the wombat is here";
    lines[99990] = "a second wombat";
    const std::string big = message(sender(1), "big", lines);
    ASSERT_GT(big.size(), static_cast<std::size_t>(BodyPass::chunkBytes) + 1000000);
    auto mailbox = open(message(sender(0), "a", {"x"}) + big + message(sender(2), "c", {"y"}));
    const auto place = find(*mailbox, request("wombat", true, false), 0);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->index, 1);
    EXPECT_EQ(place->line, 80000);
    EXPECT_EQ(place->match, (TextMatch{4, 10}));
    const auto next = find(*mailbox, request("wombat", true, false), 1, place);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->line, 99990);
    EXPECT_EQ(foundIndex(find(*mailbox, request("wombat", true, false), 1, next)), 1);
    // The first line of the part that begins where the first one reached a chunk's size.
    const MessageInfo& info = mailbox->messageAt(1);
    std::int32_t block = 0;
    while (info.blockOffset(block) - info.blockOffset(0) < BodyPass::chunkBytes) {
        ++block;
    }
    const std::int32_t line = block * MessageInfo::blockLines;
    const auto first =
        find(*mailbox, request("line " + std::to_string(line) + " of", true, false), 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->line, line);
}

TEST_F(LargeMailboxSearchTest, ANearerHeaderMatchWinsOverAFartherBody) {
    // From 170 the subject of 250 lies nearer than the bodies of 150 and 200 (round).
    EXPECT_EQ(foundIndex(find(*mailbox, request("quokka", true), 210)), 250);
    EXPECT_EQ(foundIndex(find(*mailbox, request("quokka", true), 170)), 200);
    const auto header = find(*mailbox, request("quokka", true), 240);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->index, 250);
    EXPECT_FALSE(header->inBody);
}

TEST_F(LargeMailboxSearchTest, ACancelledSearchHasNoAnswer) {
    MailboxSearch search(*mailbox, request("wallaby", true, false), cellWidth);
    if (!search.start(0, std::nullopt)) {
        search.cancel();
        while (!search.waitFor(50)) {
        }
    }
    EXPECT_TRUE(search.cancelled() || !search.result());
    EXPECT_FALSE(search.result());
}

// The generator's MIME mail: text that the file holds only quoted-printable or in base64 is
// found through the decoded body. How many messages begin with such text.
int textsFoundDecoded(bool base64Text) {
    TempDir dir;
    MailboxGeneratorOptions options;
    options.seed = 21;
    options.messages = 12;
    options.mimePer10000 = 10000;
    options.base64Text = base64Text;
    const std::string bytes = MailboxGenerator::generate(options);
    auto mailbox = openMailbox(dir, "MIME.ELM", bytes);
    EXPECT_EQ(mailbox->messageCount(), 12);
    int count = 0;
    for (std::int32_t i = 0; i < mailbox->messageCount(); ++i) {
        const auto decoded = MessageDecoder::forMessage(*mailbox, i, cellWidth).decode();
        if (!decoded || decoded->lines.empty()) {
            ADD_FAILURE() << "message " << i << " decodes to nothing";
            continue;
        }
        const std::string& first = decoded->lines.front().text;
        if (first.size() < 20 || bytes.find(first) != std::string::npos) {
            continue; // the file holds it as it is shown
        }
        ++count;
        const auto place = find(*mailbox, request(first, true, false, true), (i + 1) % 12);
        EXPECT_TRUE(place && place->index == i && place->line == 0) << first;
    }
    return count;
}

TEST(GeneratedMimeTest, EncodedTextIsFoundDecoded) {
    // The kinds come by turns: of 12, three quoted-printable texts, and with --base64-text
    // three more, the texts beside the attachments.
    EXPECT_EQ(textsFoundDecoded(false), 3);
    EXPECT_EQ(textsFoundDecoded(true), 6);
}

// The workers' pass gives what a search message by message gives, on generated mailboxes with
// long lines, CR LF ends, and bodies large enough to be cut into parts.
TEST(BodyPassTest, FindsWhatASearchMessageByMessageFinds) {
    TempDir dir;
    MailboxGeneratorOptions options;
    options.seed = 11;
    options.messages = 400;
    options.maxBodyLines = 120;
    options.longLinesPer10000 = 300;
    options.attachmentsPer10000 = 100;
    options.attachmentMinLines = 20000;
    options.attachmentMaxLines = 90000;
    auto mailbox = openMailbox(dir, "GEN.ELM", MailboxGenerator::generate(options));
    ASSERT_GT(mailbox->messageCount(), 300);
    for (const char* text : {"budget friday", "Patch", "zzz-none", "e r", "KERNEL lunch"}) {
        for (std::int32_t current : {0, 137, mailbox->messageCount() - 1}) {
            const TextPattern pattern(text, false);
            MessageBodySearch bodies(*mailbox, pattern, cellWidth);
            std::optional<FoundPlace> expected;
            const std::int32_t n = mailbox->messageCount();
            for (std::int32_t d = 1; d <= n && !expected; ++d) {
                expected = bodies.find((current + d) % n);
            }
            const auto got = find(*mailbox, request(text, true, false), current);
            ASSERT_EQ(got.has_value(), expected.has_value()) << text << " from " << current;
            if (got) {
                EXPECT_EQ(got->index, expected->index) << text << " from " << current;
                EXPECT_EQ(got->line, expected->line) << text << " from " << current;
                EXPECT_EQ(got->match, expected->match) << text << " from " << current;
            }
        }
    }
}

} // namespace
