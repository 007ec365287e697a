/*
 * Checks how messages are compared and that sorting a whole list agrees with that comparison.
 * Small hand-made records first pin down which field decides in compareMessages. Larger lists are
 * then generated from fixed seeds, so the same call builds the same messages again. One copy goes
 * through sortMessages, with or without a WorkerPool, and the result is checked between neighbours
 * or against a plain std::sort of positions. Header offsets are distinct within each generated
 * list, so they settle every tie and also identify a message in the comparisons.
 */
#include "mailbox/header_values.h"
#include "mailbox/message_arena.h"
#include "mailbox/message_info.h"
#include "mailbox/message_list.h"
#include "mailbox/message_order.h"
#include "mailbox/worker_pool.h"

#include "tests/support/message_date_of.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using Text = std::optional<std::string>;

TEST(CompareFoldedTextsTest, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(compareFoldedTexts(Text("abc"), Text("ABC")), 0);
    EXPECT_LT(compareFoldedTexts(Text("abc"), Text("abd")), 0);
    EXPECT_GT(compareFoldedTexts(Text("b"), Text("A")), 0);
    // '[' (0x5B) lies after 'Z' (0x5A) but before 'a' folded: compared as 'A'.
    EXPECT_GT(compareFoldedTexts(Text("["), Text("a")), 0);
    // Bytes from 0x80 are unsigned and are not folded.
    EXPECT_GT(compareFoldedTexts(Text("\xe9"), Text("z")), 0);
    // These two bytes are the small and the capital form of one letter in ISO-8859-1; they stay
    // different because only ASCII is folded.
    EXPECT_NE(compareFoldedTexts(Text("\xe9"), Text("\xc9")), 0);
}

// A text that is the beginning of another comes before it, and an absent text compares equal to an
// empty one, not below it.
TEST(CompareFoldedTextsTest, BeginningComesFirstAndAbsentIsEmpty) {
    EXPECT_LT(compareFoldedTexts(Text("ab"), Text("abc")), 0);
    EXPECT_GT(compareFoldedTexts(Text("abc"), Text("ab")), 0);
    EXPECT_EQ(compareFoldedTexts(std::nullopt, Text("")), 0);
    EXPECT_EQ(compareFoldedTexts(std::nullopt, std::nullopt), 0);
    EXPECT_LT(compareFoldedTexts(std::nullopt, Text("a")), 0);
}

// Year code and month are fixed to June 1995, so that only the day and the time can decide between
// two messages.
MessageDate minuteOf(unsigned day, unsigned hour, unsigned minute, unsigned second = 0) {
    MessageDate d;
    d.yearCode = 3;
    d.month = 6;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    return d;
}

// Leaves an absent text unset instead of storing an empty one, so that the tests can tell both
// cases apart. The date is set directly, without a date text.
HeaderValues valuesOf(bool urgent, const Text& sender, const Text& subject, MessageDate date,
                      const Text& from) {
    HeaderValues values;
    if (sender) {
        values.setText(HeaderText::sender, *sender);
    }
    if (subject) {
        values.setText(HeaderText::subject, *subject);
    }
    if (from) {
        values.setText(HeaderText::from, *from);
    }
    values.setDate(date);
    if (urgent) {
        values.markUrgent();
    }
    return values;
}

// A record with the given fields, its texts in an arena of its own.
struct Message {
    // Has to stay before info: members are built in order and destroyed in reverse, so the arena
    // is ready when the constructor body fills the record and outlives it.
    MessageArena arena;
    MessageInfo info;
    Message(bool urgent, const Text& sender, const Text& subject, MessageDate date,
            const Text& from, std::int64_t offset) {
        info.setHeader(offset, 1);
        // The temporary HeaderValues is gone after this statement; the record keeps its texts in
        // the arena.
        info.setHeaderValues(valuesOf(urgent, sender, subject, date, from), arena);
    }
};

TEST(CompareMessagesTest, UrgentComesFirstWhateverTheSender) {
    // Sender, subject, date, from and position all favour the other message, so only urgency can
    // put this one first.
    Message urgent(true, Text("zed@x"), Text("z"), minuteOf(9, 9, 9), Text("z"), 900);
    Message plain(false, Text("ann@x"), Text("a"), minuteOf(1, 1, 1), Text("a"), 0);
    EXPECT_LT(compareMessages(urgent.info, plain.info), 0);
    EXPECT_GT(compareMessages(plain.info, urgent.info), 0);
}

TEST(CompareMessagesTest, SenderThenSubjectThenDateThenFromThenPosition) {
    // In each pair up to the from texts, the fields after the deciding one point the other way.
    // Here subject, date, from and position would all put b first, so a wrong order of the keys
    // fails the test.
    Message a(false, Text("ann@x"), Text("zz"), minuteOf(9, 0, 0), Text("z"), 500);
    Message b(false, Text("BOB@x"), Text("aa"), minuteOf(1, 0, 0), Text("a"), 0);
    EXPECT_LT(compareMessages(a.info, b.info), 0); // sender decides, letter case folded

    // "Hello" is, with letter case folded, the beginning of "hello world" and so comes first.
    Message c(false, Text("bob@x"), Text("Hello"), minuteOf(9, 0, 0), Text("z"), 500);
    Message d(false, Text("bob@x"), Text("hello world"), minuteOf(1, 0, 0), Text("a"), 0);
    EXPECT_LT(compareMessages(c.info, d.info), 0); // subject decides

    Message e(false, Text("bob@x"), Text("hi"), minuteOf(1, 10, 0), Text("z"), 500);
    Message f(false, Text("bob@x"), Text("HI"), minuteOf(1, 10, 1), Text("a"), 0);
    EXPECT_LT(compareMessages(e.info, f.info), 0); // date decides, earliest first

    // Seconds 59 against 1 would put h first if they counted.
    Message g(false, Text("bob@x"), Text("hi"), minuteOf(1, 10, 0, 59), Text("Ann"), 500);
    Message h(false, Text("bob@x"), Text("hi"), minuteOf(1, 10, 0, 1), Text("bob"), 0);
    EXPECT_LT(compareMessages(g.info, h.info), 0); // seconds ignored: from decides

    Message i(false, Text("bob@x"), Text("hi"), minuteOf(1, 10, 0), Text("ann"), 100);
    Message j(false, Text("bob@x"), Text("hi"), minuteOf(1, 10, 0, 30), Text("ANN"), 200);
    EXPECT_LT(compareMessages(i.info, j.info), 0); // position decides
    EXPECT_GT(compareMessages(j.info, i.info), 0);
    // Only the position tells otherwise equal messages apart, so 0 is left for a message compared
    // with itself.
    EXPECT_EQ(compareMessages(i.info, i.info), 0);
}

TEST(CompareMessagesTest, WithoutSenderTheSmallerSubjectComesFirst) {
    // Both senders are absent and so tie. The earlier date, the smaller from and the lower
    // position all favour a, yet "Alpha" before "beta" decides for b.
    Message a(false, std::nullopt, Text("beta"), minuteOf(1, 0, 0), Text("a"), 0);
    Message b(false, std::nullopt, Text("Alpha"), minuteOf(9, 0, 0), Text("z"), 100);
    EXPECT_GT(compareMessages(a.info, b.info), 0);
}

TEST(CompareMessagesTest, AbsentTextsOrderAsEmpty) {
    Message noSender(false, std::nullopt, Text("z"), minuteOf(1, 0, 0), Text("a"), 300);
    Message emptySender(false, Text(""), Text("a"), minuteOf(1, 0, 0), Text("a"), 200);
    Message someSender(false, Text("a@x"), Text("a"), minuteOf(1, 0, 0), Text("a"), 100);
    // Absent and empty sender are equal, so the subject decides between them.
    EXPECT_GT(compareMessages(noSender.info, emptySender.info), 0);
    // The absent sender orders before "a@x" although the subject "z" and the position 300 speak
    // against it.
    EXPECT_LT(compareMessages(noSender.info, someSender.info), 0);

    Message noSubject(false, Text("a@x"), std::nullopt, minuteOf(1, 0, 0), Text("b"), 50);
    EXPECT_LT(compareMessages(noSubject.info, someSender.info), 0);

    // Position 900 against 100 would put this message last; the absent from, taken as empty, puts
    // it first.
    Message noFrom(false, Text("a@x"), Text("a"), minuteOf(1, 0, 0), std::nullopt, 900);
    EXPECT_LT(compareMessages(noFrom.info, someSender.info), 0);
}

} // namespace

namespace {

// Texts that share long beginnings, differ only in letter case, are empty or absent.
const char* const senders[] = {nullptr,
                               "",
                               "a@x",
                               "A@X",
                               "ann.longname@example.org",
                               "ann.longname@example.com",
                               "ANN.LONGNAME@example.org",
                               "ann.long",
                               "ann.lon",
                               "ann.longn",
                               "zed@x"};
// nullptr stands for an absent subject and "" for an empty one, which order alike. "plans f" and
// "plans fo", 7 and 8 bytes long, are beginnings of the longer texts, and "plans for the week" is
// itself a beginning of the last of them, so a sort that compares several bytes at a time meets
// ends at and around 8 bytes.
const char* const subjects[] = {
    nullptr,    "",        "plan", "Plan", "plans for the week", "plans for the weekend",
    "plans fo", "plans f", "z"};

TEST(SortMessagesTest, GivesTheOrderOfCompareMessages) {
    MessageList messages;
    // A fixed seed gives the same messages in every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t range) {
        state = state * 1103515245u + 12345u;
        // The high bits are used because the low bits of such a generator repeat after a short
        // cycle.
        return (state >> 16) % range;
    };
    for (int i = 0; i < 600; ++i) {
        bool urgent = next(10) == 0;
        const char* sender = senders[next(std::size(senders))];
        const char* subject = subjects[next(std::size(subjects))];
        Text from(next(2) == 0 ? "b" : "a");
        MessageDate date = minuteOf(next(3) + 1, next(2), next(2));
        MessageInfo m;
        // Positions fall from 1,000 to 401 while the messages are appended, so ties broken by the
        // place in the list instead of the offset would come out reversed.
        m.setHeader(1000 - i, 1);
        m.setHeaderValues(valuesOf(urgent, sender ? Text(sender) : std::nullopt,
                                   subject ? Text(subject) : std::nullopt, date, from),
                          messages.arena());
        messages.append(std::move(m));
    }
    sortMessages(messages);
    ASSERT_EQ(messages.size(), 600);
    for (std::int32_t i = 1; i < messages.size(); ++i) {
        // Strictly less, not equal: the offsets differ, so no two messages may tie, and a record
        // that appeared twice would fail here. Checking neighbours is enough because the order is
        // transitive.
        ASSERT_LT(compareMessages(messages.at(i - 1), messages.at(i)), 0) << "at " << i;
    }
}

} // namespace

namespace {

// Texts drawn from few letters around long shared beginnings, with NULs and bytes from 0x80
// up, so that whole digits tie and many messages differ only late in a text or not at all;
// some begin with any two bytes.
std::string drawnText(std::uint64_t& state, std::size_t longest) {
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    };
    static const char letters[] = {'a', 'A', 'b', 'B', '\0', '\xe9', '[', 'z'};
    std::string text = next() % 2 == 0 ? "shared.beginning.of.the.text" : "";
    // Replaces the beginning chosen above in a quarter of the calls, whether it was the shared one
    // or empty.
    if (next() % 4 == 0) {
        // Any first two bytes, so that the first step's parts are many and small.
        text = {static_cast<char>(next()), static_cast<char>(next())};
    }
    std::size_t length = next() % (longest + 1);
    // Adds single characters, so a drawn NUL becomes part of the text instead of ending it.
    // letters has one byte per entry, so its sizeof is also its count.
    for (std::size_t i = 0; i < length; ++i) {
        text += letters[next() % sizeof letters];
    }
    return text;
}

void fillWithDrawnMessages(MessageList& messages, std::size_t count) {
    {
        // The seed depends only on the count, so two lists filled with the same count hold the
        // same messages. The tests that compare a sorted list with another one rely on this.
        std::uint64_t state = count + 1;
        for (std::size_t i = 0; i < count; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            std::uint64_t pick = state >> 40;
            Text sender = pick % 5 == 0 ? std::nullopt : Text(drawnText(state, 10));
            Text subject = pick % 7 == 0 ? std::nullopt : Text(drawnText(state, 16));
            Text from = pick % 3 == 0 ? std::nullopt : Text(drawnText(state, 3));
            // Two days and three hours make only six different minutes, so many dates tie; the
            // seconds vary but must not decide.
            MessageDate date =
                minuteOf(static_cast<unsigned>(pick % 2 + 1), static_cast<unsigned>(pick % 3), 0,
                         static_cast<unsigned>(pick % 60));
            MessageInfo m;
            // Positions in the file in an order of their own, up to past 4 GiB.
            m.setHeader(static_cast<std::int64_t>((i * 7919) % (count + 1)) << 23, 1);
            m.setHeaderValues(valuesOf(pick % 11 == 0, sender, subject, date, from),
                              messages.arena());
            messages.append(std::move(m));
        }
    }
}

// Starts at 1, so a list with no message or one passes. ASSERT_LT needs a function that returns
// void, and on failure it leaves only this helper, not the test.
void expectInOrder(const MessageList& messages) {
    for (std::int32_t i = 1; i < messages.size(); ++i) {
        ASSERT_LT(compareMessages(messages.at(i - 1), messages.at(i)), 0) << "at " << i;
    }
}

TEST(SortMessagesTest, ManyMessagesWithLongTiesGiveTheOrderOfCompareMessages) {
    // Covers the empty list, a single message, two pairs of neighbouring counts and one large
    // list.
    for (std::size_t count : {0u, 1u, 23u, 24u, 255u, 256u, 5000u}) {
        SCOPED_TRACE(count);
        MessageList messages;
        fillWithDrawnMessages(messages, count);
        sortMessages(messages);
        ASSERT_EQ(messages.size(), static_cast<std::int32_t>(count));
        expectInOrder(messages);
    }
}

TEST(SortMessagesTest, WorkersGiveTheSameOrder) {
    // Enough messages that the first step is shared out too.
    for (std::size_t count : {5000u, 70000u}) {
        SCOPED_TRACE(count);
        MessageList alone;
        fillWithDrawnMessages(alone, count);
        sortMessages(alone);
        MessageList shared;
        // The same count gives the same messages as in alone, so both lists must end up identical.
        fillWithDrawnMessages(shared, count);
        WorkerPool pool(3);
        sortMessages(shared, &pool);
        ASSERT_EQ(shared.size(), alone.size());
        expectInOrder(shared);
        for (std::int32_t i = 0; i < alone.size(); ++i) {
            // The offset identifies the message, so equal offsets at each place mean the same
            // order and not just a valid one.
            ASSERT_EQ(shared.at(i).headerOffset(), alone.at(i).headerOffset()) << "at " << i;
        }
    }
}

} // namespace

namespace {

// Mailboxes large enough that the workers share the order from its first step, in the
// shapes that real mail takes: senders that differ only after a long common beginning, one
// sender for all (a list's own Sender:), few senders with most messages in one of them.
struct Shape {
    const char* name;
    // The sender of message i, or nothing for none.
    std::optional<std::string> (*senderOf)(std::uint32_t i, std::uint64_t random);
};

// Gives 5,000 different senders, u1000 to u5999, which means about 14 messages to a sender among
// 70,000.
std::optional<std::string> aliasSender(std::uint32_t, std::uint64_t random) {
    return "u" + std::to_string(1000 + random % 5000) + "@example.org";
}

// With one sender for all, the sender decides nothing and the work falls to the subject and the
// later fields.
std::optional<std::string> listSender(std::uint32_t, std::uint64_t) {
    return std::string("list-owner@lists.example.org");
}

// Two fifths without a sender, the rest from a handful.
std::optional<std::string> fewSenders(std::uint32_t, std::uint64_t random) {
    static const char* const names[] = {"ann@x.org", "Ann@x.org", "bob@x.org", "bo@x.org"};
    if (random % 5 < 2) {
        return std::nullopt;
    }
    // Dividing by 5 first keeps this choice independent of the remainder used above.
    return std::string(names[random / 5 % 4]);
}

// Every message alike but for its place in the file, and a few urgent ones.
std::optional<std::string> sameEverything(std::uint32_t, std::uint64_t) {
    return std::string("same@example.org");
}

// SortingGivesThePlainOrderAloneAndOnTheWorkers picks entries 0 and 2 by index, so a new shape
// belongs at the end.
const Shape shapes[] = {{"alike senders", aliasSender},
                        {"one sender", listSender},
                        {"few senders", fewSenders},
                        {"same everything", sameEverything}};

// Steps the state, which wraps modulo 2 to the 64th, and returns its upper 47 bits. Callers divide
// the result by different numbers to draw several fields from one step.
std::uint64_t nextRandom(std::uint64_t& state) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 17;
}

void fillWithShape(MessageList& messages, const Shape& shape, std::uint32_t count) {
    static const char* const words[] = {"Report",  "re: plan", "Meeting", "Budget", "Patch",
                                        "Release", "Review",   "Kernel",  "Backup", "Lunch"};
    // This shape also fixes subject, from and date, so that only urgency and position are left to
    // decide.
    bool same = shape.senderOf == sameEverything;
    std::uint64_t state = 7;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t random = nextRandom(state);
        // For example, random 1234 gives "Patch" from 1234 % 10 = 4. As 1234 % 3 is 1, the words
        // "Budget" and 12 follow, which makes "Patch Budget 12". The from is "Ann" as 1234 is
        // even, and the date is day 9 at 16:34.
        std::string subject = same ? "Weekly report" : words[random % 10];
        if (!same && random % 3 != 0) {
            subject += " " + std::string(words[random / 10 % 10]) + " " +
                       std::to_string(random / 100 % 50);
        }
        Text from(same ? "List" : (random % 2 == 0 ? "Ann" : "bob"));
        MessageDate date = same ? minuteOf(1, 0, 0)
                                : minuteOf(static_cast<unsigned>(random / 7 % 28 + 1),
                                           static_cast<unsigned>(random / 11 % 24),
                                           static_cast<unsigned>(random / 13 % 60));
        // About one message in 20 is urgent, also in the shape where everything else is the same.
        bool urgent = random / 17 % 20 == 0;
        MessageInfo m;
        // Offsets rise with i and never repeat, which plainOrder needs to name each message by its
        // offset.
        m.setHeader(static_cast<std::int64_t>(i) * 300 + 5, 1);
        m.setHeaderValues(valuesOf(urgent, shape.senderOf(i, random), Text(subject), date, from),
                          messages.arena());
        messages.append(std::move(m));
    }
}

// The order a plain comparison sort of the records gives, as header offsets.
std::vector<std::int64_t> plainOrder(const MessageList& messages) {
    std::vector<std::uint32_t> positions(static_cast<std::size_t>(messages.size()));
    for (std::uint32_t i = 0; i < positions.size(); ++i) {
        positions[i] = i;
    }
    // Sorts positions and leaves the list as it is. std::sort isn't stable, but no two messages
    // compare equal, so there is only one possible result.
    std::sort(positions.begin(), positions.end(), [&messages](std::uint32_t a, std::uint32_t b) {
        return compareMessages(messages.inFileOrder(a), messages.inFileOrder(b)) < 0;
    });
    std::vector<std::int64_t> offsets;
    for (std::uint32_t p : positions) {
        offsets.push_back(messages.inFileOrder(p).headerOffset());
    }
    return offsets;
}

void expectPlainOrder(const MessageList& messages, const std::vector<std::int64_t>& expected) {
    // Has to stop on a difference, because the loop uses the list's size to index expected.
    ASSERT_EQ(messages.size(), static_cast<std::int32_t>(expected.size()));
    for (std::int32_t i = 0; i < messages.size(); ++i) {
        ASSERT_EQ(messages.at(i).headerOffset(), expected[static_cast<std::size_t>(i)])
            << "at " << i;
    }
}

TEST(SortMessagesTest, WorkersGiveThePlainOrderWhateverTheSendersShare) {
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        MessageList expected;
        fillWithShape(expected, shape, 70000);
        // Worked out once per shape from a list that is never sorted itself, then used for both
        // numbers of workers.
        std::vector<std::int64_t> plain = plainOrder(expected);
        // One helper: each part may be half of all; three: a quarter.
        for (unsigned workers : {1u, 3u}) {
            SCOPED_TRACE(workers);
            MessageList messages;
            // Filled anew for each pool, so that the sort always starts from the file order.
            fillWithShape(messages, shape, 70000);
            WorkerPool pool(workers);
            sortMessages(messages, &pool);
            expectPlainOrder(messages, plain);
        }
    }
}

TEST(SortMessagesTest, UrgentMessagesComeFirstAlsoWhenTheyAreFewOrAll) {
    // With 70,000 only message 0 is urgent, as no other index below 70,000 is divisible by it;
    // with 1 every message is. One of the two groups is thus tiny or empty.
    for (int urgentEvery : {70000, 1}) {
        SCOPED_TRACE(urgentEvery);
        auto fill = [urgentEvery](MessageList& messages) {
            std::uint64_t state = 3;
            for (std::uint32_t i = 0; i < 70000; ++i) {
                std::uint64_t random = nextRandom(state);
                MessageInfo m;
                m.setHeader(static_cast<std::int64_t>(i) * 10, 1);
                // Only urgency, sender and one of seven subjects vary. Date and from are the same
                // for all, so the remaining ties go down to the position.
                m.setHeaderValues(valuesOf(i % urgentEvery == 0, aliasSender(i, random),
                                           Text("s" + std::to_string(random % 7)),
                                           minuteOf(1, 0, 0), Text("f")),
                                  messages.arena());
                messages.append(std::move(m));
            }
        };
        MessageList expected;
        fill(expected);
        MessageList messages;
        fill(messages);
        WorkerPool pool(3);
        sortMessages(messages, &pool);
        expectPlainOrder(messages, plainOrder(expected));
    }
}

TEST(SortMessagesTest, OneMessageAndTheDrawnTextsWithWorkers) {
    // One and two messages leave the pool with more workers than messages; the two large counts
    // use texts with long ties, NULs and high bytes.
    for (std::size_t count : {1u, 2u, 65536u, 70001u}) {
        SCOPED_TRACE(count);
        MessageList expected;
        fillWithDrawnMessages(expected, count);
        MessageList messages;
        fillWithDrawnMessages(messages, count);
        WorkerPool pool(4);
        sortMessages(messages, &pool);
        expectPlainOrder(messages, plainOrder(expected));
    }
}

} // namespace

namespace {

TEST(OtherOrdersTest, DatesToTheMinuteTiesByPlaceUndatedLast) {
    Message early(true, Text("zed@x"), Text("z"), dateOf(3, 6, 12, 9, 0), Text("z"), 500);
    Message late(false, Text("ann@x"), Text("a"), dateOf(4, 1, 2, 8, 0), Text("a"), 100);
    // 59 seconds later than late but in the same minute, so the two tie by date and their
    // positions, 100 and 900, decide.
    Message sameMinute(false, Text("ann@x"), Text("a"), dateOf(4, 1, 2, 8, 0, 59), Text("a"), 900);
    // Carries the highest year code here, so a comparison that looked at the year alone would put
    // it first among the newest.
    Message noMonth(false, Text("a@x"), Text("a"), dateOf(9, 0, 2, 8, 0), Text("a"), 50);
    Message noDay(false, Text("a@x"), Text("a"), dateOf(9, 3, 0, 8, 0), Text("a"), 60);
    const MessageOrder oldest = MessageOrder::oldestFirst;
    const MessageOrder newest = MessageOrder::newestFirst;
    // Urgency and texts count for nothing; the earlier date comes first, or last.
    EXPECT_LT(compareMessages(early.info, late.info, oldest), 0);
    EXPECT_GT(compareMessages(early.info, late.info, newest), 0);
    // The same minute: the place in the file, the later first for the newest first.
    EXPECT_LT(compareMessages(late.info, sameMinute.info, oldest), 0);
    EXPECT_GT(compareMessages(late.info, sameMinute.info, newest), 0);
    // Without a month or a day: after every date in both, among themselves by place.
    for (MessageOrder order : {oldest, newest}) {
        for (const Message* undated : {&noMonth, &noDay}) {
            EXPECT_GT(compareMessages(undated->info, early.info, order), 0);
            EXPECT_GT(compareMessages(undated->info, late.info, order), 0);
        }
    }
    // Undated messages follow the direction of the order among themselves: position 50 comes
    // before 60 for the oldest first and after it for the newest first.
    EXPECT_LT(compareMessages(noMonth.info, noDay.info, oldest), 0);
    EXPECT_GT(compareMessages(noMonth.info, noDay.info, newest), 0);
    EXPECT_EQ(compareMessages(late.info, late.info, newest), 0);
}

TEST(OtherOrdersTest, SubjectOrAuthorThenDate) {
    // Urgent and from the last sender, and still placed by subject or from alone: neither urgency
    // nor sender comes before them in these orders.
    Message a(true, Text("zed@x"), Text("Budget"), dateOf(4, 5, 1, 0, 0), Text("Zoe"), 300);
    Message b(false, Text("ann@x"), Text("budget"), dateOf(3, 5, 1, 0, 0), Text("ann"), 200);
    Message c(false, Text("ann@x"), Text("Alpha"), dateOf(9, 5, 1, 0, 0), Text("Bob"), 100);
    // Its year code 1 is the lowest of the four, but without month and day it counts as undated
    // and goes behind the dated messages with the same subject or author.
    Message undated(false, Text("ann@x"), Text("budget"), dateOf(1, 0, 0, 0, 0), Text("Ann"), 50);
    const MessageOrder subject = MessageOrder::subjectThenDate;
    const MessageOrder author = MessageOrder::authorThenDate;
    // The subject decides (letter case folded as in the classic order), then the date.
    EXPECT_LT(compareMessages(c.info, b.info, subject), 0);
    EXPECT_LT(compareMessages(b.info, a.info, subject), 0);
    EXPECT_GT(compareMessages(undated.info, a.info, subject), 0);
    // From decides, then the date; no date comes last among equal authors.
    EXPECT_LT(compareMessages(b.info, c.info, author), 0);
    EXPECT_LT(compareMessages(c.info, a.info, author), 0);
    EXPECT_GT(compareMessages(undated.info, b.info, author), 0);
    // The author still goes before the date: "Ann" comes before "Bob" even without a date.
    EXPECT_LT(compareMessages(undated.info, c.info, author), 0);
}

TEST(OtherOrdersTest, TheFileOrderIsThePlaceInTheFile) {
    Message first(false, Text("z@x"), Text("z"), dateOf(9, 1, 1, 0, 0), Text("z"), 10);
    // Urgency, every text and the date would put this message first; only its position 20 against
    // 10 counts.
    Message second(true, Text("a@x"), Text("a"), dateOf(1, 1, 1, 0, 0), Text("a"), 20);
    EXPECT_LT(compareMessages(first.info, second.info, MessageOrder::fileOrder), 0);
    EXPECT_GT(compareMessages(second.info, first.info, MessageOrder::fileOrder), 0);
}

// Messages in file order (offsets rising) with dates that tie, dates without month or day,
// and the texts of a shape.
void fillForOrders(MessageList& messages, const Shape& shape, std::uint32_t count) {
    // A fixed seed, so that expected and each list to be sorted receive the same messages.
    std::uint64_t state = 11;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t random = nextRandom(state);
        // Month 0 comes up in one of 13 draws and day 0 in one of 4, so about three messages in
        // ten are undated. The others share 3 x 12 x 3 x 2 = 216 different minutes, which makes
        // long runs of equal dates in 70,000 messages.
        MessageDate date =
            dateOf(static_cast<unsigned>(random % 3), static_cast<unsigned>(random / 3 % 13),
                   static_cast<unsigned>(random / 41 % 4), static_cast<unsigned>(random / 167 % 2),
                   0, static_cast<unsigned>(random / 331 % 60));
        Text subject("s" + std::to_string(random / 7 % 9));
        // "Ann" is, with letter case folded, the beginning of "ann0", "ann1" and "ann2", so equal
        // authors and authors that end early both occur.
        Text from(random / 13 % 4 == 0 ? std::string("Ann") : "ann" + std::to_string(random % 3));
        MessageInfo m;
        m.setHeader(static_cast<std::int64_t>(i) * 100 + 7, 1);
        m.setHeaderValues(valuesOf(random % 9 == 0, shape.senderOf(i, random), subject, date, from),
                          messages.arena());
        messages.append(std::move(m));
    }
}

// The same reference result as the function above, for a given order. Positions are sorted instead
// of records, so one unsorted list can serve all the orders.
std::vector<std::int64_t> plainOrder(const MessageList& messages, MessageOrder order) {
    std::vector<std::uint32_t> positions(static_cast<std::size_t>(messages.size()));
    std::iota(positions.begin(), positions.end(), 0u);
    std::sort(positions.begin(), positions.end(), [&](std::uint32_t a, std::uint32_t b) {
        return compareMessages(messages.inFileOrder(a), messages.inFileOrder(b), order) < 0;
    });
    std::vector<std::int64_t> offsets;
    for (std::uint32_t p : positions) {
        offsets.push_back(messages.inFileOrder(p).headerOffset());
    }
    return offsets;
}

// Each order as the classic one is made: alone and on the workers, past the size from which
// the workers share its first step, the result of a plain comparison sort.
TEST(OtherOrdersTest, SortingGivesThePlainOrderAloneAndOnTheWorkers) {
    // The order used when none is passed is left out, as the SortMessagesTest cases cover it.
    const MessageOrder orders[] = {MessageOrder::newestFirst, MessageOrder::oldestFirst,
                                   MessageOrder::subjectThenDate, MessageOrder::authorThenDate,
                                   MessageOrder::fileOrder};
    for (const Shape& shape : {shapes[0], shapes[2]}) {
        for (std::uint32_t count : {1u, 300u, 70000u}) {
            MessageList expected;
            fillForOrders(expected, shape, count);
            for (MessageOrder order : orders) {
                // The order has to be cast for the trace, since the enumeration has no text form
                // of its own here.
                SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(count) + ", order " +
                             std::to_string(static_cast<int>(order)));
                const std::vector<std::int64_t> plain = plainOrder(expected, order);
                // 0 stands for no pool at all: pool then stays empty and sortMessages receives a
                // null pointer, which makes it sort on the calling thread alone.
                for (unsigned workers : {0u, 3u}) {
                    // A fresh list for each run; sorting one that an earlier run had already
                    // ordered would prove less.
                    MessageList messages;
                    fillForOrders(messages, shape, count);
                    std::unique_ptr<WorkerPool> pool;
                    if (workers > 0) {
                        pool = std::make_unique<WorkerPool>(workers);
                    }
                    sortMessages(messages, pool.get(), order);
                    expectPlainOrder(messages, plain);
                }
            }
        }
    }
}

} // namespace
