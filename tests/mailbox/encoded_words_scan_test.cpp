// The scan hands the From, Subject and Sender values that hold "=?" to the decoder it was
// given, once, and the order and the shown texts use what it gives.

#include "capital_words.h"
#include "mailbox/messages_collection.h"
#include "same_collection.h"

#include "tests/support/temp_mailbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>

namespace {

// The decoder is handed over as a plain function without data of its own, so its counts have to
// live at namespace scope.
std::atomic<int> offered{0};
std::mutex offeredMutex;
// A multiset compares equal whatever order the threads called in, yet still shows a value that was
// offered twice.
std::multiset<std::string> offeredValues;

// The capital-letter decoder, counting what it is offered; safe on the scan's threads.
bool countingDecoder(std::string_view value, std::string& decoded) {
    ++offered;
    {
        std::lock_guard<std::mutex> lock(offeredMutex);
        offeredValues.emplace(value);
    }
    return capitalWords(value, decoded);
}

class EncodedWordsScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These outlive a single test, so what an earlier one counted has to be cleared.
        offered = 0;
        offeredValues.clear();
    }
};

// The header passed in must end in a line feed. The body is the two bytes "ab" that Content-Length
// announces; the line feed after them is not counted.
std::string message(const std::string& header) {
    return header + "Content-Length: 2\n\nab\n";
}

TEST_F(EncodedWordsScanTest, OnlyFromSubjectAndSenderWithAWordAreOffered) {
    // Reply-To, Date and X-Other hold words too, but must not reach the decoder. The plain Subject
    // and the plain Sender and From are not offered either, for want of "=?".
    TempMailbox file(message("From: =?ann?= <a@x.org>\nSubject: plain\nSender: s@x.org\n"
                             "Reply-To: =?r?=@y.org\nDate: Mon, 1 =?d?=\nX-Other: =?o?=\n") +
                     message("From: b@x.org\nSubject: =?hi?= =?there?=\nSender: =?t?=@x.org\n"));
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, &countingDecoder,
                                 0);
    ASSERT_EQ(messages.messageCount(), 2);
    EXPECT_EQ(offeredValues,
              (std::multiset<std::string>{"=?ann?= <a@x.org>", "=?hi?= =?there?=", "=?t?=@x.org"}));
    const MessageInfo& first = messages.messageAt(0);
    EXPECT_EQ(first.shownFrom(), "ANN <a@x.org>");
    // The text from the file is kept beside the decoded one: from() gives the first, shownFrom()
    // the second.
    EXPECT_EQ(first.from(), "=?ann?= <a@x.org>");
    EXPECT_FALSE(first.decoded(HeaderText::subject));
    EXPECT_EQ(first.replyTo(), "=?r?=@y.org");
    const MessageInfo& second = messages.messageAt(1);
    EXPECT_EQ(second.shownSubject(), "HI THERE");
    EXPECT_EQ(second.subject(), "=?hi?= =?there?=");
    EXPECT_EQ(second.shownSender(), "T@x.org");
    EXPECT_EQ(second.sender(), "=?t?=@x.org");
}

TEST_F(EncodedWordsScanTest, TheValueIsDecodedAsTheScanTookIt) {
    // Unfolded and without its reply prefix: the decoder sees what the record keeps.
    TempMailbox file(message("Subject: Re: =?first?=\n =?second?=\nFrom:\n =?ann?=\n"));
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow, &countingDecoder,
                                 0);
    ASSERT_EQ(messages.messageCount(), 1);
    // One call for each field, not for each word: the folded subject arrives whole as "=?first?=
    // =?second?=".
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(messages.messageAt(0).shownSubject(), "FIRST SECOND");
    EXPECT_EQ(messages.messageAt(0).shownFrom(), "ANN");
}

TEST_F(EncodedWordsScanTest, TheOrderFollowsTheDecodedTexts) {
    // As they stand "=" comes before "m"; decoded, "ZZ" comes after "M".
    const std::string bytes =
        message("Sender: s@x\nSubject: =?zz?=\n") + message("Sender: s@x\nSubject: m\n");
    TempMailbox file(bytes);
    // Without a decoder the subjects are ordered as they stand. The senders are equal, so the
    // subject decides.
    TMessagesCollection raw(file.path(), TMessagesCollection::memoryNeverLow, nullptr, 0);
    ASSERT_EQ(raw.messageCount(), 2);
    EXPECT_EQ(raw.messageAt(0).subject(), "=?zz?=");
    TMessagesCollection decoded(file.path(), TMessagesCollection::memoryNeverLow, &capitalWords, 0);
    ASSERT_EQ(decoded.messageCount(), 2);
    EXPECT_EQ(decoded.messageAt(0).subject(), "m");
    EXPECT_EQ(decoded.messageAt(1).shownSubject(), "ZZ");
}

// Folds ASCII letters only, so that the order can be checked without regard to case: "v1" must
// come before "W1".
std::string capitals(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return folded;
}

// Enough messages that the order is made from the texts' digits, not by comparing records.
TEST_F(EncodedWordsScanTest, ManyMessagesAreOrderedByTheirDecodedSubjects) {
    std::string bytes;
    for (int i = 0; i < 2000; ++i) {
        // 7919 and 2000 share no factor, so each number from 0 to 1999 turns up once, in mixed
        // order: i = 1 gives 1919, i = 2 gives 1838. No two subjects are equal, which the strict
        // comparison below needs.
        const std::string n = std::to_string((i * 7919) % 2000);
        bytes += message("Subject: " + (i % 2 == 0 ? "=?w" + n + "?=" : "v" + n) + "\n");
    }
    TempMailbox file(bytes);
    for (unsigned workers : {0u, 3u}) {
        SCOPED_TRACE(workers);
        TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow,
                                     &capitalWords, workers);
        ASSERT_EQ(messages.messageCount(), 2000);
        // The "V" subjects first, then the decoded "W" ones, each group by its digits.
        EXPECT_EQ(messages.messageAt(999).shownSubject().value().substr(0, 1), "v");
        // Half of the 2000 subjects begin with "v", so they fill places 0 to 999 and the decoded
        // ones start at 1000.
        EXPECT_EQ(messages.messageAt(1000).shownSubject().value().substr(0, 1), "W");
        for (std::int32_t i = 1; i < 2000; ++i) {
            ASSERT_LT(capitals(*messages.messageAt(i - 1).shownSubject()),
                      capitals(*messages.messageAt(i).shownSubject()))
                << i;
        }
    }
}

TEST_F(EncodedWordsScanTest, HelpersDecodeAsTheScanAloneDoes) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
        // Only 97 different numbers for 3000 messages, so many senders and subjects repeat and the
        // order has to deal with equal texts.
        const std::string n = std::to_string(i % 97);
        bytes += message("Sender: " + (i % 3 == 0 ? "=?s" + n + "?=@x" : "s" + n + "@x") +
                         "\nFrom: " + (i % 5 == 0 ? "=?f" + n + "?=" : "f" + n) + "\nSubject: " +
                         (i % 2 == 0 ? "=?subject " + n + "?=" : "subject " + n) + "\n");
    }
    TempMailbox file(bytes);
    TMessagesCollection alone(file.path(), TMessagesCollection::memoryNeverLow, &countingDecoder,
                              0);
    // Taken before the loop sets the counter back. The collection read without helpers is the
    // measure for the others.
    const int offeredAlone = offered;
    // Every third sender, every fifth from and every second subject.
    EXPECT_EQ(offeredAlone, 1000 + 600 + 1500);
    for (unsigned workers : {1u, 3u}) {
        SCOPED_TRACE(workers);
        // The counter keeps running across collections, so it starts anew for each. An equal count
        // shows that sharing the work neither drops a value nor decodes one twice.
        offered = 0;
        TMessagesCollection helped(file.path(), TMessagesCollection::memoryNeverLow,
                                   &countingDecoder, workers);
        EXPECT_EQ(offered, offeredAlone);
        expectSameCollection(alone, helped);
    }
}

} // namespace
