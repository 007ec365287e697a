#include "mailbox/message_date.h"

#include "tests/support/message_date_of.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* text;
    unsigned yearCode, month, day, hour, minute, second;
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ParseDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseDateTest, GivesTheCorrectedFields) {
    const DateCase& c = GetParam();
    MessageDate d = parseDate(c.text);
    EXPECT_EQ(d.yearCode, c.yearCode);
    EXPECT_EQ(d.month, c.month);
    EXPECT_EQ(d.day, c.day);
    EXPECT_EQ(d.hour, c.hour);
    EXPECT_EQ(d.minute, c.minute);
    EXPECT_EQ(d.second, c.second);
}

// Year codes: 1995 -> 3, 1996 -> 4, 2000 -> 8, 2010 -> 18, 2094 -> 102, 3894 -> 110.
INSTANTIATE_TEST_SUITE_P(
    Zones, ParseDateTest,
    ::testing::Values(DateCase{"Mon, 12 Jun 1995 10:00:00 +0100", 3, 6, 12, 9, 0, 0},
                      DateCase{"Mon, 12 Jun 1995 10:00:00 -0500", 3, 6, 12, 15, 0, 0},
                      DateCase{"Mon, 12 Jun 1995 10:00:00 GMT", 3, 6, 12, 10, 0, 0},
                      DateCase{"Mon, 12 Jun 1995 10:00:00 +0000", 3, 6, 12, 10, 0, 0},
                      DateCase{"Mon, 12 Jun 1995 10:15:00 +0530", 3, 6, 12, 4, 45, 0},
                      DateCase{"Mon, 12 Jun 1995 10:45:07 -0030", 3, 6, 12, 11, 15, 7},
                      DateCase{"  \tMon, 12 Jun 1995 10:00:00 +0100", 3, 6, 12, 9, 0, 0}));

INSTANTIATE_TEST_SUITE_P(
    Carries, ParseDateTest,
    ::testing::Values(
        // Leap year 1996: back over the end of February.
        DateCase{"Fri, 1 Mar 1996 00:30:00 +0100", 4, 2, 29, 23, 30, 0},
        DateCase{"Wed, 1 Mar 1995 00:30:00 +0100", 3, 2, 28, 23, 30, 0},
        // Back into the year before, and forward into the next.
        DateCase{"Mon, 1 Jan 1996 00:10:00 +0100", 3, 12, 31, 23, 10, 0},
        DateCase{"Sun, 31 Dec 1995 23:30:00 -0100", 4, 1, 1, 0, 30, 0},
        // A minute carry that also carries the hour and the day.
        DateCase{"Tue, 28 Feb 1995 22:45:00 -0330", 3, 3, 1, 2, 15, 0},
        DateCase{"Wed, 28 Feb 1996 22:45:00 -0330", 4, 2, 29, 2, 15, 0},
        DateCase{"Sat, 30 Apr 1995 23:00:00 -0200", 3, 5, 1, 1, 0, 0},
        DateCase{"Fri, 31 Mar 1995 23:00:00 -0200", 3, 4, 1, 1, 0, 0},
        // An unrecognised month becomes December of the year before when subtracting.
        DateCase{"Mon, 12 Foo 1995 10:00:00 +0100", 2, 12, 12, 9, 0, 0},
        // A borrowed day with an unrecognised month: month 0 - 1 is kept as 15 (its low four
        // bits) with 31 days, and 15 is not 0, so the year stays.
        DateCase{"Mon, 1 Foo 1995 00:30:00 +0100", 3, 15, 31, 23, 30, 0},
        // Adding with month 0: it counts 31 days, so day 31 stays and day 0 moves to month 1.
        DateCase{"Mon, 30 Foo 1995 23:30:00 -0100", 3, 0, 31, 0, 30, 0},
        DateCase{"Mon, 31 Foo 1995 23:30:00 -0100", 3, 1, 1, 0, 30, 0},
        // A day that is already 0 moves without a borrow, in both ways.
        DateCase{"Mon, 0 Mar 1995 10:00:00 +0100", 3, 2, 28, 9, 0, 0},
        DateCase{"Mon, 0 Mar 1995 10:00:00 -0100", 3, 4, 1, 11, 0, 0}));

INSTANTIATE_TEST_SUITE_P(
    YearsAndMissingParts, ParseDateTest,
    ::testing::Values(DateCase{"Mon, 12 Jun 94 10:00:00", 102, 6, 12, 10, 0, 0},
                      DateCase{"Mon, 12 Jun 95 10:00:00", 3, 6, 12, 10, 0, 0},
                      DateCase{"Mon, 12 Jun 1994 10:00:00", 110, 6, 12, 10, 0, 0},
                      DateCase{"Mon, 12 Jun 2000 10:00:00", 8, 6, 12, 10, 0, 0},
                      DateCase{"Mon, 12 jun 1995 10:00:00", 3, 0, 12, 10, 0, 0},
                      // No weekday: the day is read inside the month name, the month where
                      // the year stands, the year from the hours, the hours from the zone.
                      DateCase{"12 Jun 1995 10:00:00 +0100", 18, 0, 0, 4, 0, 0},
                      // No seconds: the zone's digits become the seconds (100 mod 64).
                      DateCase{"Mon, 12 Jun 1995 10:00 +0100", 3, 6, 12, 10, 0, 36},
                      // Nothing at all: every part 0, year 0 taken as 2000.
                      DateCase{"", 8, 0, 0, 0, 0, 0}, DateCase{"Mon,", 8, 0, 0, 0, 0, 0},
                      // Values too large keep their low bits: day 40 -> 8, hour 30 -> 30.
                      DateCase{"Mon, 40 Jun 1995 30:70:99", 3, 6, 8, 30, 6, 35}));

TEST(ParseDateTest, NullTextGivesTheEmptyTextsDate) {
    MessageDate d = parseDate(static_cast<const char*>(nullptr));
    EXPECT_EQ(d.yearCode, 8u);
    EXPECT_EQ(d.month, 0u);
}

TEST(ParseDateTest, NeverReadsPastAShortView) {
    // Only "Mon, 12 Jun" belongs to the text; the rest of the buffer must not be read.
    const char buffer[] = "Mon, 12 Jun 1995 10:00:00 +0100";
    MessageDate d = parseDate(std::string_view(buffer, 11));
    EXPECT_EQ(d.day, 12u);
    EXPECT_EQ(d.month, 6u);
    EXPECT_EQ(d.yearCode, 8u);
    EXPECT_EQ(d.hour, 0u);
}

TEST(DateBeforeTest, FirstDifferingFieldDecides) {
    EXPECT_TRUE(dateBefore(dateOf(3, 12, 31, 23, 59), dateOf(4, 1, 1, 0, 0)));
    EXPECT_FALSE(dateBefore(dateOf(4, 1, 1, 0, 0), dateOf(3, 12, 31, 23, 59)));
    EXPECT_TRUE(dateBefore(dateOf(3, 5, 31, 0, 0), dateOf(3, 6, 1, 0, 0)));
    EXPECT_TRUE(dateBefore(dateOf(3, 6, 1, 9, 0), dateOf(3, 6, 2, 8, 0)));
    EXPECT_TRUE(dateBefore(dateOf(3, 6, 1, 8, 59), dateOf(3, 6, 1, 9, 0)));
    EXPECT_TRUE(dateBefore(dateOf(3, 6, 1, 9, 1), dateOf(3, 6, 1, 9, 2)));
}

TEST(DateBeforeTest, SecondsDoNotCount) {
    EXPECT_FALSE(dateBefore(dateOf(3, 6, 1, 9, 1, 5), dateOf(3, 6, 1, 9, 1, 40)));
    EXPECT_FALSE(dateBefore(dateOf(3, 6, 1, 9, 1, 40), dateOf(3, 6, 1, 9, 1, 5)));
    EXPECT_FALSE(dateBefore(dateOf(3, 6, 1, 9, 1), dateOf(3, 6, 1, 9, 1)));
}

TEST(DayEndTest, IsTheDayAtHour25) {
    MessageDate d = dayEnd(2026, 12, 22);
    EXPECT_EQ(d.yearCode, 34u); // (2026 + 56) mod 256
    EXPECT_EQ(d.month, 12u);
    EXPECT_EQ(d.day, 22u);
    EXPECT_EQ(d.hour, 25u);
    EXPECT_EQ(d.minute, 0u);
    EXPECT_EQ(d.second, 0u);
    // Later than every time of the day, before the next day.
    EXPECT_TRUE(dateBefore(parseDate("Tue, 22 Dec 2026 23:59:59 +0000"), d));
    EXPECT_FALSE(dateBefore(parseDate("Wed, 23 Dec 2026 00:00:00 +0000"), d));
}

TEST(YearCodeTest, WrapsEvery256Years) {
    EXPECT_EQ(yearCodeOf(1995), 3u);
    EXPECT_EQ(yearCodeOf(2000), 8u);
    EXPECT_EQ(yearCodeOf(2199), 207u);
    EXPECT_EQ(yearCodeOf(2247), 255u);
    EXPECT_EQ(yearCodeOf(2248), 0u);
    EXPECT_EQ(yearCodeOf(-56), 0u);
    EXPECT_EQ(yearCodeOf(-57), 255u);
}

TEST(YearCodeTest, ACodeStandsForAYearFrom1992To2247) {
    struct Case {
        const char* text;
        int year;
    };
    for (const Case& c : {Case{"Mon, 12 Jun 1995 10:00:00 +0000", 1995},
                          Case{"Sat, 1 Jan 2000 10:00:00 +0000", 2000},
                          Case{"Sun, 31 Dec 2247 10:00:00 +0000", 2247},
                          // The year after leaves the span and comes back to its start.
                          Case{"Mon, 1 Jan 2248 10:00:00 +0000", 1992},
                          // Two-digit years: 94 is 2094; 1994 written whole is 3894 (code 110).
                          Case{"Fri, 1 Jul 94 10:00:00 +0000", 2094},
                          Case{"Fri, 1 Jul 1994 10:00:00 +0000", 2102}}) {
        EXPECT_EQ(yearOf(parseDate(c.text)), c.year) << c.text;
    }
}

TEST(TodayEndTest, HookReplacesTheValueMadeAtStart) {
    MessageDate before = todayEnd();
    EXPECT_EQ(before.hour, 25u);
    setTodayEnd(dayEnd(1999, 2, 3));
    EXPECT_EQ(todayEnd().yearCode, 7u);
    EXPECT_EQ(todayEnd().month, 2u);
    EXPECT_EQ(todayEnd().day, 3u);
    setTodayEnd(before);
    EXPECT_TRUE(todayEnd() == before);
}

} // namespace
