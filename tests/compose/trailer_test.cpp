/*
 * Checks the closing lines of a message: the date in English words, and the text built from a
 * signature and that date. Both get the date as an argument, so the results do not depend on
 * today.
 */
#include "compose/trailer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DateCase {
    CalendarDate date;
    std::string english;
};

TEST(EnglishDate, FullMonthNameDayWithoutZeroAndFourDigitYear) {
    const DateCase cases[] = {
        {{1996, 3, 5}, "March 5, 1996"},
        {{2000, 1, 1}, "January 1, 2000"},
        {{1999, 12, 31}, "December 31, 1999"},
        {{2026, 9, 10}, "September 10, 2026"},
        // Not a month: the date still reads, with its month unknown.
        {{2026, 0, 1}, "? 1, 2026"},
        {{2026, 13, 1}, "? 1, 2026"},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(englishDate(c.date), c.english);
}

TEST(TrailerText, ALineEndTheSignatureALineEndAndTheDatedLine) {
    const CalendarDate date{1996, 3, 5};
    // With no signature its two surrounding line ends meet. The dated line has no line end of its
    // own.
    EXPECT_EQ(trailerText("", date), "\n\nMessage written offline on March 5, 1996");
    EXPECT_EQ(trailerText("Ann\nann@example.com\n", date),
              "\nAnn\nann@example.com\n\nMessage written offline on March 5, 1996");
}

} // namespace
