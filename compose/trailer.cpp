/*
 * Formats the closing lines of an outgoing message and supplies their date. trailerDate asks a
 * replaceable source, while englishDate and trailerText work only from the date they are given.
 */
#include "compose/trailer.h"

#include <ctime>

namespace {

const char* const monthNames[12] = {"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};

CalendarDate localDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 96 and 2 become 1996 and 3.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

DateSource& dateSource() {
    static DateSource source = localDate;
    return source;
}

} // namespace

void setTrailerDateSource(DateSource source) {
    dateSource() = source != nullptr ? source : localDate;
}

CalendarDate trailerDate() {
    return dateSource()();
}

std::string englishDate(const CalendarDate& date) {
    // Guards the table index: a default CalendarDate has month 0 and gives "? 0, 0".
    const bool known = date.month >= 1 && date.month <= 12;
    const std::string month = known ? monthNames[date.month - 1] : "?";
    return month + " " + std::to_string(date.day) + ", " + std::to_string(date.year);
}

std::string trailerText(const char* signature, const CalendarDate& date) {
    return "\n" + std::string(signature) + "\n" + std::string(trailerDatePrefix) +
           englishDate(date);
}
