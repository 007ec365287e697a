/*
 * Checks that a MIME message is read from exactly its own bytes in a mailbox file, also when the
 * file changes after it was opened. The tests build mailbox text with message(), write it to a
 * TempMailbox and let a TMessagesCollection index it. MessageDecoder::forMessage() then decodes a
 * message through decodedText() or sizes a saved part through savedSize(). The collection is built
 * before a test cuts or replaces the file, since the point is what its earlier index and open
 * descriptor still give.
 */
#include "mailbox/messages_collection.h"
#include "mime/message_decoder.h"
#include "mime/mime_library.h"
#include "tv/cell_text.h"

#include "tests/support/temp_mailbox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Takes the place of TMessagesCollection::memoryNeverLow as the collection's callback, with a
// constant answer that keeps the results independent of the machine.
bool never() {
    return false;
}

// A message of the mailbox format: its header, the length of its body, the body.
std::string message(const std::string& header, const std::string& body) {
    // Content-Length counts the body alone, not the blank line before it. The header passed in has
    // to end with a line end, or this field would run into its last line.
    return header + "Content-Length: " + std::to_string(body.size()) + "\n\n" + body;
}

const std::string mimeHeader = "From: a@example.org\nSubject: mime\nMIME-Version: 1.0\n"
                               "Content-Type: multipart/mixed; boundary=XX\n";
// The attachment is 44 base64 characters with one "=", so 11 * 3 - 1 = 32 bytes, the size the
// tests expect. "=E9" is é in ISO-8859-1.
const std::string mimeBody = "--XX\nContent-Type: text/plain; charset=iso-8859-1\n"
                             "Content-Transfer-Encoding: quoted-printable\n\ncaf=E9\n"
                             "--XX\nContent-Type: application/octet-stream; name=data.bin\n"
                             "Content-Transfer-Encoding: base64\n\n"
                             "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=\n--XX--\n";

// A message that cannot be decoded gives an empty string, the same as one without lines.
std::string decodedText(const TMessagesCollection& mailbox, std::int32_t index) {
    std::optional<DecodedMessage> decoded =
        MessageDecoder::forMessage(mailbox, index, cellWidth).decode();
    std::string text;
    if (decoded) {
        for (const BodyLine& line : decoded->lines) {
            text += line.text + '\n';
        }
    }
    return text;
}

// The sink keeps nothing and returns true so that writing goes on; the result is the number of
// bytes written, or -1 if there is no such part.
std::int64_t savedSize(const TMessagesCollection& mailbox, std::int32_t index, int part) {
    return MessageDecoder::forMessage(mailbox, index, cellWidth)
        .writePart(part, [](std::string_view) { return true; });
}

// Message 0 in file order is last in the collection's order ("b" after "a"), so index by from.
std::int32_t indexOfSubject(const TMessagesCollection& mailbox, std::string_view subject) {
    for (std::int32_t i = 0; i < mailbox.messageCount(); ++i) {
        if (mailbox.messageAt(i).subject() == subject) {
            return i;
        }
    }
    // Callers use the index unchecked, so a test has to ask for a subject that it put in the file.
    return -1;
}

class MailboxMessageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MimeLibrary::initialise(); }
};

TEST_F(MailboxMessageTest, AMessageIsDecodedFromItsOwnBytesOnly) {
    const std::string first = message("From: z@example.org\nSubject: plain\n", "just text\n");
    const std::string second = message(mimeHeader, mimeBody);
    // This body begins with the MIME message's own boundary line; the expected text of that
    // message must show nothing of it.
    const std::string third = message("From: y@example.org\nSubject: after\n", "--XX\nnot mine\n");
    // The line end in front shifts all messages by one byte, hence the "1 +" in the offsets below.
    TempMailbox file("\n" + first + second + third);
    TMessagesCollection mailbox(file.path(), never, nullptr, 0);
    ASSERT_EQ(mailbox.messageCount(), 3);
    const std::int32_t mime = indexOfSubject(mailbox, "mime");
    EXPECT_EQ(mailbox.messageAt(mime).headerOffset(), 1 + first.size());
    EXPECT_EQ(mailbox.messageEnd(mime), 1 + first.size() + second.size());
    EXPECT_EQ(mailbox.messageEnd(indexOfSubject(mailbox, "after")),
              1 + first.size() + second.size() + third.size());
    EXPECT_EQ(decodedText(mailbox, mime), "café\n\n[2] application/octet-stream  data.bin  32 B\n");
    EXPECT_EQ(savedSize(mailbox, mime, 2), 32);
    // Part numbers start at 1 and this message has two parts, so both 3 and 0 are refused.
    EXPECT_EQ(savedSize(mailbox, mime, 3), -1);
    EXPECT_EQ(savedSize(mailbox, mime, 0), -1);
}

TEST_F(MailboxMessageTest, AMessageWithMoreThanOneBlockEndsAfterItsLastLine) {
    std::string body;
    // The body comes to 10 * 7 + 90 * 8 + 20 * 9 = 970 bytes in 120 lines.
    for (int i = 0; i < 120; ++i) {
        body += "line " + std::to_string(i) + "\n";
    }
    const std::string only = message("From: a@example.org\nSubject: long\n", body);
    // The two extra line ends lie beyond what Content-Length covers, so the message's end must not
    // include them.
    TempMailbox file(only + "\n\n");
    TMessagesCollection mailbox(file.path(), never, nullptr, 0);
    ASSERT_EQ(mailbox.messageCount(), 1);
    EXPECT_EQ(mailbox.messageEnd(0), static_cast<std::int64_t>(only.size()));
}

TEST_F(MailboxMessageTest, DecodingNeverMovesTheSharedOffset) {
    TempMailbox file(message(mimeHeader, mimeBody));
    TMessagesCollection mailbox(file.path(), never, nullptr, 0);
    ASSERT_EQ(mailbox.messageCount(), 1);
    // Any offset other than 0 would do as a mark. The last check moves by 0 from the current
    // offset, which reads it without changing it.
    ASSERT_EQ(::lseek(mailbox.descriptor(), 7, SEEK_SET), 7);
    decodedText(mailbox, 0);
    savedSize(mailbox, 0, 2);
    mailbox.messageEnd(0);
    EXPECT_EQ(::lseek(mailbox.descriptor(), 0, SEEK_CUR), 7);
}

TEST_F(MailboxMessageTest, AShrunkMailboxGivesWhatTheFileStillHolds) {
    const std::string whole = message(mimeHeader, mimeBody);
    TempMailbox file(whole);
    TMessagesCollection mailbox(file.path(), never, nullptr, 0);
    ASSERT_EQ(mailbox.messageCount(), 1);
    ASSERT_EQ(savedSize(mailbox, 0, 2), 32);
    // Cut inside the attachment: its bytes that are left, no stale ones.
    file.truncate(static_cast<long long>(whole.find("AAEC") + 8));
    // Eight characters of base64 are left, two groups of three bytes. The closing boundary is gone
    // too, yet the part still counts and is listed with its new size.
    EXPECT_EQ(savedSize(mailbox, 0, 2), 6);
    EXPECT_EQ(decodedText(mailbox, 0), "café\n\n[2] application/octet-stream  data.bin  6 B\n");
    // Cut inside the header: no part is left to show or save.
    file.truncate(20);
    // The first 20 bytes are just the From line with its line end, so nothing that declares MIME
    // parts remains.
    EXPECT_EQ(savedSize(mailbox, 0, 2), -1);
    EXPECT_EQ(decodedText(mailbox, 0), "");
    file.truncate(0);
    EXPECT_EQ(savedSize(mailbox, 0, 2), -1);
    // The end follows the file's present size, not the one it had when it was indexed.
    EXPECT_EQ(mailbox.messageEnd(0), 0);
}

TEST_F(MailboxMessageTest, AReplacedMailboxIsStillReadFromTheFileThatWasOpened) {
    const std::string whole = message(mimeHeader, mimeBody);
    TempMailbox file(whole);
    TMessagesCollection mailbox(file.path(), never, nullptr, 0);
    ASSERT_EQ(mailbox.messageCount(), 1);
    // A transport that writes a new file and renames it over the old one.
    TempMailbox replacement(std::string(whole.size(), 'x'));
    // After the rename the path leads to the new file, while the open descriptor still refers to
    // the old one. Both have the same size, so only the content tells which was read.
    ASSERT_EQ(std::rename(replacement.path().c_str(), file.path().c_str()), 0);
    EXPECT_EQ(decodedText(mailbox, 0), "café\n\n[2] application/octet-stream  data.bin  32 B\n");
    EXPECT_EQ(savedSize(mailbox, 0, 2), 32);
}

} // namespace
