#pragma once

#include <string>
#include <string_view>

// A day of the calendar: year, month 1 to 12, day of the month 1 to 31.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Where the trailer's date comes from: the local date unless a test sets its own.
using DateSource = CalendarDate (*)();
// Null goes back to the local date.
void setTrailerDateSource(DateSource source);
// Today's date as the trailer shows it.
CalendarDate trailerDate();

// The date in English, as in "March 5, 1996".
std::string englishDate(const CalendarDate& date);

// The start of the trailer's last line, which the date follows.
constexpr std::string_view trailerDatePrefix = "Message written offline on ";

// What follows the body of an outgoing file: a line end, the signature (its lines, each ended
// by a line end), a line end and "Message written offline on " with the date, no line end after
// it. Line ends are '\n'; the file turns them into CR LF.
std::string trailerText(const char* signature, const CalendarDate& date);
