// The generator's MIME messages, the demo's today's mail, read as the message window reads
// them: each kind decodes to the text a user reads, with nothing of its encoding left.

#include "mailbox/messages_collection.h"
#include "mime/message_decoder.h"
#include "mime/mime_library.h"
#include "tests/support/temp_mailbox.h"
#include "tools/mailbox_generator.h"
#include "tv/cell_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A line end after each line keeps the searches below from matching across two lines, since none
// of the needles holds one.
std::string textOf(const DecodedMessage& message) {
    std::string text;
    for (const BodyLine& line : message.lines) {
        text += line.text + '\n';
    }
    return text;
}

// The value of the message's Content-Type line as the file holds it.
std::string contentType(TMessagesCollection& mailbox, std::int32_t index) {
    // The header lines have to be loaded first; loadedHeaderLines() only hands back a pointer, and
    // a null one ends the loop below before its first round.
    mailbox.loadHeaderLines(index);
    const HeaderLines* lines = mailbox.messageAt(index).loadedHeaderLines();
    for (std::size_t i = 0; lines != nullptr && i < lines->size(); ++i) {
        const std::string_view line = (*lines)[i];
        // The match is on exact case and one blank, as "Content-Type: " is 14 characters long and
        // the value is cut off right behind it. The first such line wins.
        if (line.rfind("Content-Type: ", 0) == 0) {
            return std::string(line.substr(14));
        }
    }
    // An empty value matches none of the kinds in the test, so a message without the line ends in
    // its ADD_FAILURE branch.
    return {};
}

// The letters are UTF-8 sequences of two bytes, so a raw Latin-1 byte, such as E9 for é, is not
// taken for one.
bool hasAccentedLetter(const std::string& text) {
    for (const char* letter : {"é", "ü", "ï", "ö", "ß", "à", "ô"}) {
        if (text.find(letter) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(GeneratedMimeTest, EveryKindDecodesToTheTextAUserReads) {
    MimeLibrary::initialise();
    MailboxGeneratorOptions options;
    // A fixed seed, so that the counts at the end can be exact.
    options.seed = 11;
    options.messages = 8;
    // 10000 of 10000: no plain message may be among them, which the loop asserts for each.
    options.mimePer10000 = 10000;
    TempMailbox file(MailboxGenerator::generate(options));
    TMessagesCollection mailbox(file.path(), TMessagesCollection::memoryNeverLow, nullptr, 0);
    ASSERT_EQ(mailbox.messageCount(), 8);
    std::map<std::string, int> kinds;
    for (std::int32_t i = 0; i < mailbox.messageCount(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(mailbox.messageAt(i).mime());
        const std::optional<DecodedMessage> decoded =
            MessageDecoder::forMessage(mailbox, i, cellWidth).decode();
        ASSERT_TRUE(decoded.has_value());
        const std::string text = textOf(*decoded);
        const std::string type = contentType(mailbox, i);
        EXPECT_EQ(text.find("Content-"), std::string::npos) << "no part header shows";
        if (type == "text/plain; charset=UTF-8") {
            ++kinds["encoded subject"];
            // The collection gives the subject still encoded; only the body text is checked for
            // decoded letters.
            EXPECT_EQ(mailbox.messageAt(i).subject()->rfind("=?", 0), 0u);
            EXPECT_TRUE(hasAccentedLetter(text)) << text;
        } else if (type == "text/plain; charset=ISO-8859-1") {
            ++kinds["quoted-printable Latin-1"];
            EXPECT_TRUE(hasAccentedLetter(text)) << text;
            // These are the Latin-1 codes of the seven letters in hasAccentedLetter(), in the same
            // order: E9 is é, F4 is ô.
            for (const char* escape : {"=E9", "=FC", "=EF", "=F6", "=DF", "=E0", "=F4"}) {
                EXPECT_EQ(text.find(escape), std::string::npos) << escape;
            }
        } else if (type.rfind("multipart/mixed; boundary=", 0) == 0) {
            ++kinds["base64 attachment"];
            bool attachment = false;
            for (const MessagePart& part : decoded->parts) {
                // 57 bytes for each line of 76 base64 characters.
                attachment = attachment ||
                             (part.type == "application/octet-stream" &&
                              part.name == "report.bin" && part.size > 0 && part.size % 57 == 0);
            }
            EXPECT_TRUE(attachment);
            EXPECT_NE(text.find("report.bin"), std::string::npos) << "its line shows: " << text;
        } else if (type == "text/html; charset=UTF-8") {
            ++kinds["HTML alone"];
            // Besides a tag left over, this would also catch a link's address, which HtmlText puts
            // between angle brackets.
            EXPECT_EQ(text.find('<'), std::string::npos) << text;
            EXPECT_TRUE(hasAccentedLetter(text)) << text;
        } else {
            ADD_FAILURE() << "a message of another kind: " << type;
        }
    }
    // Comparing the whole map fails on a missing kind as well as on an uneven share: 8 messages
    // over 4 kinds make 2 of each.
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"HTML alone", 2},
                                                 {"base64 attachment", 2},
                                                 {"encoded subject", 2},
                                                 {"quoted-printable Latin-1", 2}}));
}

} // namespace
