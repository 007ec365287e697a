#pragma once

#include <cstdint>
#include <string_view>

// A packed date and time. Every field keeps its value modulo its width; the all-zero value is
// the date of a message without a "Date:" line. Compared to the minute. Byte-sized units keep
// it at 6 bytes, so that it and the record's two flags share one 8-byte slot.
struct MessageDate {
    std::uint8_t yearCode : 8; // the year plus 56, modulo 256
    std::uint8_t month : 4;    // 1 to 12; 0 when the month name was not recognised
    std::uint8_t day : 5;
    std::uint8_t hour : 5; // todayEnd holds 25
    std::uint8_t minute : 6;
    std::uint8_t second : 6; // kept, never compared

    MessageDate() : yearCode(0), month(0), day(0), hour(0), minute(0), second(0) {}
};

bool operator==(const MessageDate& a, const MessageDate& b);

// The year code of a calendar year (the year plus 56, modulo 256).
unsigned yearCodeOf(std::int64_t year);

// The codes stand for the 256 years from firstCodedYear (code 0) on, the span in which their
// order is that of the years: the year of a date's code, as the overview shows it.
constexpr int firstCodedYear = 1992;
int yearOf(const MessageDate& date);

// Reads the text after the colon of a "Date:" or "Expires:" line (weekday, comma, day, month
// name, year, h:m:s, numeric zone) and brings it to universal time. Never fails, never reads
// past the text.
MessageDate parseDate(std::string_view text);
MessageDate parseDate(const char* text);

// True when a lies before b, to the minute.
bool dateBefore(const MessageDate& a, const MessageDate& b);

// The given calendar day at hour 25: later than every time of that day.
MessageDate dayEnd(int year, int month, int day);

// Today's local date at hour 25, made once at start; expiry dates are tested against it.
const MessageDate& todayEnd();
// Replaces the value made at start (tests and tools that need a fixed today).
void setTodayEnd(const MessageDate& date);
