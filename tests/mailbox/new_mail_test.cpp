// A mailbox file that changes while it is open: mail appended (at once or piece by piece) is
// read on from where the old end had a say and joins at its place, so that the collection is
// always what a fresh open of the file gives; a file that shrank, was replaced or changed at
// the same size is read anew; a file that is gone or holds no message says so.

#include "mailbox/messages_collection.h"
#include "same_collection.h"
#include "tests/support/temp_mailbox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Kind = MailboxChange::Kind;

// One message with its Content-Length (each line end one byte) and the given line end.
std::string message(const std::vector<std::string>& header, const std::vector<std::string>& body,
                    const std::string& end = "\n") {
    std::size_t length = 0;
    for (const std::string& line : body) {
        length += line.size() + 1;
    }
    std::string out;
    for (const std::string& line : header) {
        out += line + end;
    }
    out += "Content-Length: " + std::to_string(length) + end + end;
    for (const std::string& line : body) {
        out += line + end;
    }
    return out;
}

// Messages whose senders put the later ones between the earlier ones in the order, and the
// shapes that the scan treats apart: carriage returns, empty lines between messages, a
// paragraph without a length (dropped), a line of 1,100 characters (three pieces), a folded
// subject, a length of 0, a length too large (it takes the next message's first lines as its
// own), and a last line without its line feed.
std::string mailbox() {
    std::string out;
    out += message({"Sender: c@x.org", "Subject: third"}, {"c one", "c two"});
    out += message({"Sender: a@x.org", "Subject: first"}, {"a one", "", "a three"}, "\r\n");
    out += "\n\n";
    out += "Sender: dropped@x.org\nSubject: no length\n\nThis is no message.\n\n";
    out += message({"Sender: e@x.org", "Subject: long"}, {std::string(1100, 'e'), "end"});
    out += message({"Sender: b@x.org", "Subject: folded", " on two lines"}, {"b body"});
    out += message({"Sender: d@x.org", "Subject: empty", "Priority: urgent"}, {});
    out += "Sender: f@x.org\nSubject: too long\nContent-Length: 30\n\nf one\n";
    out += message({"Sender: g@x.org", "Subject: swallowed in part"}, {"g one", "g two"});
    out += message({"Sender: a@x.org", "Subject: again"}, {"a again"});
    out += "Sender: h@x.org\nSubject: last\nContent-Length: 7\n\nh last";
    return out;
}

// What a fresh open of the file gives now.
void expectFreshOpen(const TempMailbox& file, const TMessagesCollection& followed) {
    TMessagesCollection fresh(file.path(), TMessagesCollection::memoryNeverLow, nullptr, 0);
    expectSameCollection(fresh, followed);
}

// The file's time of change set to a given second, so that a change at the same size shows.
void setModified(const TempMailbox& file, long seconds) {
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.path().c_str(), times, 0), 0);
}

TEST(NewMailTest, AnUnchangedFileChangesNothing) {
    const std::string bytes = mailbox();
    TempMailbox file(bytes);
    TMessagesCollection c(file.path(), TMessagesCollection::memoryNeverLow, nullptr, 0);
    const std::int32_t count = c.messageCount();
    ASSERT_GT(count, 0);
    for (int look = 0; look < 3; ++look) {
        const MailboxChange change = c.followFile();
        EXPECT_EQ(change.kind(), Kind::none);
        EXPECT_EQ(change.newMessages(), 0);
        EXPECT_EQ(c.indexAfter(change, count - 1), count - 1);
        EXPECT_FALSE(c.readAgain(change, count - 1));
    }
    EXPECT_EQ(c.messageCount(), count);
}

// Every place the old end may lie at, then the rest at once; on one thread and with helpers.
TEST(NewMailTest, TheRestAppendedAtOnceGivesWhatAFreshOpenGives) {
    const std::string bytes = mailbox();
    for (unsigned workers : {0u, 2u}) {
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            SCOPED_TRACE("workers " + std::to_string(workers) + ", cut at " + std::to_string(cut));
            TempMailbox file(bytes.substr(0, cut));
            TMessagesCollection c(file.path(), TMessagesCollection::memoryNeverLow, nullptr,
                                  workers);
            file.append(bytes.substr(cut));
            const MailboxChange change = c.followFile();
            ASSERT_EQ(change.kind(), cut == bytes.size() ? Kind::none : Kind::grew);
            expectFreshOpen(file, c);
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

// Written piece by piece, as a transport may: after every piece the collection is what a
// fresh open gives, and the count of new messages is how many more there are.
TEST(NewMailTest, MailWrittenPieceByPieceAlwaysGivesWhatAFreshOpenGives) {
    const std::string bytes = mailbox();
    for (std::size_t piece : {1u, 7u, 64u}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        TempMailbox file("");
        TMessagesCollection c(file.path(), TMessagesCollection::memoryNeverLow, nullptr, 0);
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            SCOPED_TRACE("up to " + std::to_string(at + piece));
            const std::int32_t before = c.messageCount();
            file.append(bytes.substr(at, piece));
            const MailboxChange change = c.followFile();
            if (c.messageCount() == 0) {
                EXPECT_EQ(change.kind(), Kind::gone) << "no message yet";
            } else {
                EXPECT_EQ(change.kind(), Kind::grew);
                EXPECT_EQ(change.newMessages(), c.messageCount() - before);
            }
            expectFreshOpen(file, c);
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

// Each message that was there before is found again at its new index; the one that the old end
// had cut short is read again, and only it.
TEST(NewMailTest, EveryMessageIsFoundAgainAtItsNewIndex) {
    const std::string bytes = mailbox();
    const std::size_t inLastBody = bytes.find("h la");
    const std::size_t inSwallowed = bytes.find("g two");
    for (std::size_t cut : {inLastBody, inSwallowed, bytes.find("Subject: folded")}) {
        SCOPED_TRACE(cut);
        TempMailbox file(bytes.substr(0, cut));
        TMessagesCollection c(file.path(), TMessagesCollection::memoryNeverLow, nullptr, 0);
        std::vector<std::int64_t> offsets;
        std::vector<std::int32_t> bodyLines;
        for (std::int32_t i = 0; i < c.messageCount(); ++i) {
            offsets.push_back(c.messageAt(i).headerOffset());
            bodyLines.push_back(c.messageAt(i).bodyLineCount());
        }
        file.append(bytes.substr(cut));
        const MailboxChange change = c.followFile();
        ASSERT_EQ(change.kind(), Kind::grew);
        int readAgain = 0;
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(offsets.size()); ++i) {
            const std::int32_t now = c.indexAfter(change, i);
            ASSERT_GE(now, 0);
            ASSERT_LT(now, c.messageCount());
            EXPECT_EQ(c.messageAt(now).headerOffset(), offsets[i]) << "message " << i;
            if (c.readAgain(change, i)) {
                ++readAgain;
                EXPECT_GE(c.messageAt(now).bodyLineCount(), bodyLines[i]);
            } else {
                EXPECT_EQ(c.messageAt(now).bodyLineCount(), bodyLines[i]);
            }
        }
        // In a body (the last message's, or the one that a too large length spread into), the
        // message that was cut short is the one read again.
        EXPECT_EQ(readAgain, cut == bytes.find("Subject: folded") ? 0 : 1);
        EXPECT_EQ(c.indexAfter(change, -1), 0);
        EXPECT_EQ(c.indexAfter(change, static_cast<std::int32_t>(offsets.size())), 0);
    }
}

// The new messages join at their places: with senders between the old ones, the old messages
// move to higher indexes and keep their order.
TEST(NewMailTest, NewMessagesJoinAtTheirPlacesInTheOrder) {
    const std::string old = message({"Sender: a@x.org", "Subject: s"}, {"1"}) +
                            message({"Sender: c@x.org", "Subject: s"}, {"2"});
    TempMailbox file(old);
    TMessagesCollection c(file.path(), TMessagesCollection::memoryNeverLow, nullptr, 0);
    ASSERT_EQ(c.messageCount(), 2);
    file.append(message({"Sender: b@x.org", "Subject: s"}, {"3"}) +
                message({"Sender: 0@x.org", "Subject: s"}, {"4"}));
    const MailboxChange change = c.followFile();
    ASSERT_EQ(change.kind(), Kind::grew);
    EXPECT_EQ(change.newMessages(), 2);
    ASSERT_EQ(c.messageCount(), 4);
    std::vector<std::string> senders;
    for (std::int32_t i = 0; i < 4; ++i) {
        senders.emplace_back(*c.messageAt(i).sender());
    }
    EXPECT_EQ(senders, (std::vector<std::string>{"0@x.org", "a@x.org", "b@x.org", "c@x.org"}));
    EXPECT_EQ(c.indexAfter(change, 0), 1);
    EXPECT_EQ(c.indexAfter(change, 1), 3);
}

// A few new messages among many old ones are merged into the order rather than sorted with
// them: the order is still the one a fresh open gives.
TEST(NewMailTest, AFewNewMessagesAmongManyJoinAtTheirPlaces) {
    const auto numbered = [](int n, const std::string& subject) {
        char sender[32];
        std::snprintf(sender, sizeof sender, "Sender: s%03d@x.org", n);
        return message({sender, "Subject: " + subject}, {"body " + std::to_string(n)});
    };
    std::string old;
    for (int n = 0; n < 200; n += 2) {
        old += numbered(n, "old");
    }
    for (int added : {1, 3, 5}) {
        SCOPED_TRACE(added);
        TempMailbox file(old);
        TMessagesCollection c(file.path(), TMessagesCollection::memoryNeverLow, nullptr, 0);
        std::string more;
        for (int k = 0; k < added; ++k) {
            more += numbered(199 - 40 * k, "new");
        }
        file.append(more);
        const MailboxChange change = c.followFile();
        ASSERT_EQ(change.kind(), Kind::grew);
        EXPECT_EQ(change.newMessages(), added);
        expectFreshOpen(file, c);
        // s198, the last old one, comes after every new one but s199.
        EXPECT_EQ(c.indexAfter(change, 99), 99 + added - 1);
        EXPECT_EQ(c.indexAfter(change, 0), 0);
    }
}

// A file that shrank, changed at the same size or was replaced by another under its name is
// read anew; every message is then at index 0 for the views. One that is gone or empty says
// so.
TEST(NewMailTest, ShrunkChangedOrReplacedFilesAreReadAnewGoneOnesSaySo) {
    const std::string bytes = mailbox();
    const std::string other = message({"Sender: z@x.org", "Subject: other"}, {"z"});
    struct Case {
        const char* name;
        void (*change)(const TempMailbox& file, const std::string& other);
        Kind kind;
        std::int32_t messages; // afterwards; -1 for as many as before
    };
    const Case cases[] = {
        {"shrunk",
         [](const TempMailbox& f, const std::string&) {
             f.truncate(static_cast<long long>(mailbox().find("Sender: a@x.org")));
         },
         Kind::readAnew, 1},
        {"changed at the same size",
         [](const TempMailbox& f, const std::string&) {
             std::string same = mailbox();
             same.replace(same.find("c one"), 5, "C ONE");
             f.rewrite(same);
             setModified(f, 1000000);
         },
         Kind::readAnew, -1},
        {"replaced",
         [](const TempMailbox& f, const std::string& o) {
             const std::string next = f.path() + ".new";
             FILE* out = std::fopen(next.c_str(), "wb");
             std::fwrite(o.data(), 1, o.size(), out);
             std::fclose(out);
             ASSERT_EQ(std::rename(next.c_str(), f.path().c_str()), 0);
         },
         Kind::readAnew, 1},
        {"written anew, longer",
         [](const TempMailbox& f, const std::string& o) { f.rewrite(o + mailbox()); },
         Kind::readAnew, -2},
        {"grown with another start",
         [](const TempMailbox& f, const std::string&) {
             std::string other = mailbox();
             other[0] = 'X';
             f.rewrite(other + "\n");
         },
         Kind::readAnew, -2},
        {"grown with other bytes before where the scan goes on",
         [](const TempMailbox& f, const std::string&) {
             std::string other = mailbox();
             other.replace(other.find("a again"), 1, "A");
             f.rewrite(other + "\n");
         },
         Kind::readAnew, -2},
        {"emptied", [](const TempMailbox& f, const std::string&) { f.truncate(0); }, Kind::gone,
         -1},
        {"without messages",
         [](const TempMailbox& f, const std::string&) { f.rewrite("Subject: no length\n\nx\n"); },
         Kind::gone, -1},
        {"removed", [](const TempMailbox& f, const std::string&) { std::remove(f.path().c_str()); },
         Kind::gone, -1},
        {"a directory now",
         [](const TempMailbox& f, const std::string&) {
             std::remove(f.path().c_str());
             ASSERT_EQ(::mkdir(f.path().c_str(), 0700), 0);
         },
         Kind::gone, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempMailbox file(bytes);
        setModified(file, 2000000);
        TMessagesCollection c(file.path(), TMessagesCollection::memoryNeverLow, nullptr, 0);
        const std::int32_t before = c.messageCount();
        k.change(file, other);
        const MailboxChange change = c.followFile();
        EXPECT_EQ(change.kind(), k.kind);
        if (k.kind == Kind::readAnew) {
            // -2: however many a fresh open finds.
            if (k.messages != -2) {
                EXPECT_EQ(c.messageCount(), k.messages < 0 ? before : k.messages);
            }
            expectFreshOpen(file, c);
            EXPECT_EQ(c.indexAfter(change, before - 1), 0);
            EXPECT_EQ(c.followFile().kind(), Kind::none) << "read anew, it is known as it is";
        }
        ::rmdir(file.path().c_str());
    }
}

} // namespace

namespace {

std::vector<std::string> subjectsInOrder(const TMessagesCollection& c) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < c.messageCount(); ++i) {
        out.emplace_back(c.messageAt(i).subject().value_or(""));
    }
    return out;
}

std::string dated(const std::string& subject, const std::string& date) {
    return message({"Sender: s@x.org", "Subject: " + subject, "Date: " + date}, {subject});
}

// An order chosen by the user, then new mail appended: the new messages join at their places
// in that order, every old message is found at its new index, and the collection is what a
// fresh open put in the same order gives; a file read anew keeps the order too.
TEST(NewMailTest, AChosenOrderTakesNewMailAtItsPlaceAndSurvivesAReadAnew) {
    const std::string old = dated("two", "Tue, 2 Jan 2024 10:00:00 +0000") +
                            dated("four", "Thu, 4 Jan 2024 10:00:00 +0000") +
                            dated("none", "no date at all");
    for (unsigned workers : {0u, 2u}) {
        SCOPED_TRACE(workers);
        TempMailbox file(old);
        TMessagesCollection c(file.path(), TMessagesCollection::memoryNeverLow, nullptr, workers);
        ASSERT_EQ(c.messageCount(), 3);
        // "four" (index 0 in the classic order: same sender, subject "four" < "none" < "two").
        EXPECT_EQ(c.reorder(MessageOrder::newestFirst, 0), 0);
        EXPECT_EQ(c.order(), MessageOrder::newestFirst);
        EXPECT_EQ(subjectsInOrder(c), (std::vector<std::string>{"four", "two", "none"}));
        file.append(dated("one", "Mon, 1 Jan 2024 10:00:00 +0000") +
                    dated("five", "Fri, 5 Jan 2024 10:00:00 +0000") +
                    dated("three", "Wed, 3 Jan 2024 10:00:00 +0000"));
        const MailboxChange change = c.followFile();
        ASSERT_EQ(change.kind(), Kind::grew);
        EXPECT_EQ(subjectsInOrder(c),
                  (std::vector<std::string>{"five", "four", "three", "two", "one", "none"}));
        EXPECT_EQ(c.indexAfter(change, 0), 1); // four
        EXPECT_EQ(c.indexAfter(change, 1), 3); // two
        EXPECT_EQ(c.indexAfter(change, 2), 5); // none
        TMessagesCollection fresh(file.path(), TMessagesCollection::memoryNeverLow, nullptr, 0);
        fresh.reorder(MessageOrder::newestFirst, 0);
        expectSameCollection(fresh, c);
        // Read anew (shrunk): the same order, not the classic one.
        file.truncate(static_cast<long long>(old.size()));
        ASSERT_EQ(c.followFile().kind(), Kind::readAnew);
        EXPECT_EQ(c.order(), MessageOrder::newestFirst);
        EXPECT_EQ(subjectsInOrder(c), (std::vector<std::string>{"four", "two", "none"}));
    }
}

TEST(NewMailTest, AReorderKeepsTheMessageAndEveryOrderCanBeChosenAgain) {
    const std::string bytes = mailbox();
    TempMailbox file(bytes);
    TMessagesCollection c(file.path(), TMessagesCollection::memoryNeverLow, nullptr, 0);
    const std::int32_t count = c.messageCount();
    ASSERT_GT(count, 3);
    std::int32_t index = 2;
    const std::int64_t offset = c.messageAt(index).headerOffset();
    for (MessageOrder order :
         {MessageOrder::fileOrder, MessageOrder::subjectThenDate, MessageOrder::authorThenDate,
          MessageOrder::oldestFirst, MessageOrder::newestFirst, MessageOrder::classic}) {
        index = c.reorder(order, index);
        EXPECT_EQ(c.messageAt(index).headerOffset(), offset);
        EXPECT_EQ(c.messageCount(), count);
    }
    // Back in the classic order: what a fresh open gives.
    expectFreshOpen(file, c);
    c.reorder(MessageOrder::fileOrder, 0);
    for (std::int32_t i = 1; i < count; ++i) {
        EXPECT_LT(c.messageAt(i - 1).headerOffset(), c.messageAt(i).headerOffset());
    }
}

} // namespace
