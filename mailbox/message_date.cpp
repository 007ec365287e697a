/*
 * Turns the text of a mail date line into a packed date in universal time, and orders such dates.
 * parseDate walks the text once with a Cursor, cuts each number to its field's width, then hands
 * the local time to subtractZone or addZone, which carry from the minutes up to the year. Years
 * are stored as codes from yearCodeOf, whose order is that of the years within one 256-year span.
 * The end of today is one shared value, made at start and replaceable through setTodayEnd.
 */
#include "mailbox/message_date.h"

#include "mailbox/decimal_number.h"

#include <cstdlib>
#include <ctime>

namespace {

constexpr const char* monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Entry 0 stands for December of the year before.
constexpr int daysOfMonth[13] = {31, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Walks a text that need not be terminated; every move stops at its end.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    char current() const { return text_[pos_]; }
    std::string_view rest() const { return text_.substr(pos_); }

    void advance(std::size_t count) {
        pos_ = pos_ + count > text_.size() ? text_.size() : pos_ + count;
    }
    void skipBlanksAndTabs() {
        while (!atEnd() && (current() == ' ' || current() == '\t')) {
            ++pos_;
        }
    }
    void skipBlanks() {
        while (!atEnd() && current() == ' ') {
            ++pos_;
        }
    }
    void skipToBlank() {
        while (!atEnd() && current() != ' ') {
            ++pos_;
        }
    }
    void skipToBlankOrColon() {
        while (!atEnd() && current() != ' ' && current() != ':') {
            ++pos_;
        }
    }
    void skipNonDigits() {
        while (!atEnd() && (current() < '0' || current() > '9')) {
            ++pos_;
        }
    }
    std::int64_t number() const { return readDecimal(rest()); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Matches a prefix and minds the case: "March" gives 3, "mar" gives 0.
int monthOf(std::string_view text) {
    for (int i = 0; i < 12; ++i) {
        std::string_view name = monthNames[i];
        if (text.substr(0, name.size()) == name) {
            return i + 1;
        }
    }
    return 0;
}

// The low bits of a number, as a bit field keeps them (two's complement for negatives).
unsigned lowBits(std::int64_t value, unsigned width) {
    // -1 in 8 bits becomes 255, so year code 0 steps back to 255. The shift needs a width below
    // 32.
    return static_cast<unsigned>(static_cast<std::uint64_t>(value) & ((1u << width) - 1));
}

// Expands short years: 24 becomes 2024, 99 becomes 1999, and 103, counted from 1900, becomes 2003.
std::int64_t fullYear(std::int64_t year) {
    if (year < 95) {
        return year + 2000;
    }
    if (year < 1995) {
        return year + 1900;
    }
    return year;
}

// A month outside the table (unrecognised, or moved past it) counts 31 days.
int daysIn(const int (&days)[13], int month) {
    return month >= 0 && month <= 12 ? days[month] : 31;
}

// Takes a zone ahead of universal time off the local time, borrowing from the next larger field.
// With +0530, 03:10 becomes 21:40 the day before: 10 < 30 gives minute 40 and raises h to 6, then
// 3 < 6 gives hour 21 and one day less.
void subtractZone(MessageDate& d, const int (&days)[13], int h, int m) {
    int minute = d.minute;
    if (minute < m) {
        d.minute = lowBits(minute + 60 - m, 6);
        ++h;
    } else {
        d.minute = lowBits(minute - m, 6);
    }
    int hour = d.hour;
    if (hour < h) {
        d.hour = lowBits(hour + 24 - h, 5);
        d.day = lowBits(static_cast<int>(d.day) - 1, 5);
    } else {
        d.hour = lowBits(hour - h, 5);
    }
    // A borrow from day 1 leaves 0, which stands for the last day of the month before. For January
    // that month is 0, with December's 31 days in the table; the next step turns it into month 12
    // of the year before.
    if (d.day == 0) {
        int month = static_cast<int>(d.month) - 1;
        d.month = lowBits(month, 4);
        d.day = lowBits(daysIn(days, month), 5);
    }
    if (d.month == 0) {
        d.yearCode = lowBits(static_cast<int>(d.yearCode) - 1, 8);
        d.month = 12;
    }
}

void addZone(MessageDate& d, const int (&days)[13], int h, int m) {
    int minute = d.minute;
    if (minute + m >= 60) {
        d.minute = lowBits(minute + m - 60, 6);
        ++h;
    } else {
        d.minute = lowBits(minute + m, 6);
    }
    int hour = d.hour;
    if (hour + h >= 24) {
        d.hour = lowBits(hour + h - 24, 5);
        d.day = lowBits(d.day + 1, 5);
    } else {
        d.hour = lowBits(hour + h, 5);
    }
    int month = d.month;
    // Day 31 plus one wraps to 0 in five bits, so 0 also counts as past the month's end. 31 Dec
    // 23:30 at -0500 thus becomes 1 Jan 04:30 of the next year.
    if (d.day == 0 || static_cast<int>(d.day) > daysIn(days, month)) {
        d.day = 1;
        ++month;
    }
    if (month > 12) {
        month = 1;
        d.yearCode = lowBits(d.yearCode + 1, 8);
    }
    d.month = lowBits(month, 4);
}

MessageDate localTodayEnd() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return dayEnd(1970, 1, 1);
    }
    return dayEnd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

MessageDate& todayEndValue() {
    static MessageDate value = localTodayEnd();
    return value;
}

// Made at start, so that the value does not depend on when it is first asked for.
[[maybe_unused]] const bool todayEndMadeAtStart = (todayEndValue(), true);

} // namespace

// Seconds count here but not in dateBefore, so two dates within one minute can differ though
// neither lies before the other.
bool operator==(const MessageDate& a, const MessageDate& b) {
    return a.yearCode == b.yearCode && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

// 2024 leaves the remainder 232, and (232 + 312) % 256 is code 32. The added 256 keeps the sum
// positive for negative years.
unsigned yearCodeOf(std::int64_t year) {
    // Reduce first so that the addition cannot overflow.
    std::int64_t reduced = ((year % 256) + 256 + 56) % 256;
    return static_cast<unsigned>(reduced);
}

int yearOf(const MessageDate& date) {
    return firstCodedYear + date.yearCode;
}

MessageDate parseDate(std::string_view text) {
    MessageDate d;
    int days[13];
    for (int i = 0; i < 13; ++i) {
        days[i] = daysOfMonth[i];
    }
    Cursor c(text);
    c.skipBlanksAndTabs();
    c.advance(5); // weekday, comma and one blank
    d.day = lowBits(c.number(), 5);
    // number() leaves the cursor where it is, so a field just read has to be stepped over before
    // the next one.
    c.skipToBlank();
    c.skipBlanks();
    d.month = lowBits(monthOf(c.rest()), 4);
    c.skipToBlank();
    c.skipBlanks();
    d.yearCode = yearCodeOf(fullYear(c.number()));
    // Code 0 is 1992, itself divisible by 4, so a year and its code leave the same remainder by 4.
    if (d.yearCode % 4 == 0) {
        days[2] = 29;
    }
    c.skipToBlank();
    c.skipNonDigits();
    d.hour = lowBits(c.number(), 5);
    c.skipToBlankOrColon();
    c.skipNonDigits();
    d.minute = lowBits(c.number(), 6);
    c.skipToBlankOrColon();
    c.skipNonDigits();
    d.second = lowBits(c.number(), 6);
    c.skipToBlank();
    // The signed type brings the sign back after the cut to 16 bits: -500 is cut to 65036 and
    // becomes -500 again.
    auto zone = static_cast<std::int16_t>(lowBits(c.number(), 16));
    if (zone == 0) {
        return d;
    }
    int magnitude = std::abs(static_cast<int>(zone));
    if (zone > 0) {
        subtractZone(d, days, magnitude / 100, magnitude % 100);
    } else {
        addZone(d, days, magnitude / 100, magnitude % 100);
    }
    return d;
}

MessageDate parseDate(const char* text) {
    return parseDate(text == nullptr ? std::string_view() : std::string_view(text));
}

bool dateBefore(const MessageDate& a, const MessageDate& b) {
    if (a.yearCode != b.yearCode) {
        return a.yearCode < b.yearCode;
    }
    if (a.month != b.month) {
        return a.month < b.month;
    }
    if (a.day != b.day) {
        return a.day < b.day;
    }
    if (a.hour != b.hour) {
        return a.hour < b.hour;
    }
    return a.minute < b.minute;
}

MessageDate dayEnd(int year, int month, int day) {
    MessageDate d;
    d.yearCode = yearCodeOf(year);
    d.month = lowBits(month, 4);
    d.day = lowBits(day, 5);
    d.hour = 25;
    return d;
}

const MessageDate& todayEnd() {
    return todayEndValue();
}

void setTodayEnd(const MessageDate& date) {
    // Assigned in place, so a reference obtained earlier from todayEnd sees the new date too.
    todayEndValue() = date;
}
