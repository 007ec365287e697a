#include "views/overview_line.h"

#include "mailbox/message_date.h"
#include "mailbox/message_info.h"
#include "tv/cell_text.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace {

// The vertical line as UTF-8, not as the code page 437 byte 0xB3: a byte from 0x80 to 0xBF
// would complete a UTF-8 sequence that a field's last bytes begin, while a UTF-8 character
// keeps every field read on its own.
constexpr std::string_view verticalLine = "\u2502";

// The cells before the subject: flags, sender, from and their three lines.
constexpr int fixedCells = 33;
constexpr int classicSubjectCells = 50;
constexpr int dateCells = 11;

constexpr const char* monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Appends value (absent counts as empty) cut or padded with blanks to exactly `cells` cells.
void appendField(std::string& line, std::optional<std::string_view> value, int cells) {
    line += fitToCells(value.value_or(std::string_view()), cells);
}

// "12 Jun 1995"; blanks for a date without a day or a month.
std::string dateField(const MessageDate& date) {
    if (date.day == 0 || date.month == 0 || date.month > 12) {
        return std::string(dateCells, ' ');
    }
    char text[dateCells + 8];
    std::snprintf(text, sizeof text, "%02u %s %4d", static_cast<unsigned>(date.day),
                  monthNames[date.month - 1], yearOf(date));
    return text;
}

} // namespace

std::string overviewLine(const MessageInfo& info, int listWidth) {
    // The list shows one cell less than its width: its first column stays blank.
    const int shownCells = listWidth - 1;
    const bool dated = listWidth >= overviewDatedWidth;
    int subjectCells = classicSubjectCells;
    if (listWidth > overviewClassicWidth) {
        subjectCells = shownCells - fixedCells - (dated ? dateCells + 1 : 0);
    }
    std::string line;
    line += info.urgent() ? 'P' : ' ';
    line += info.expired() ? 'E' : ' ';
    line += verticalLine;
    appendField(line, info.shownSender(), 8);
    line += verticalLine;
    appendField(line, info.shownFrom(), 20);
    line += verticalLine;
    appendField(line, info.shownSubject(), subjectCells);
    if (dated) {
        line += verticalLine;
        line += dateField(info.date());
    }
    return line;
}
