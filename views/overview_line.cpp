#include "views/overview_line.h"

#include "mailbox/message_info.h"
#include "tv/cell_text.h"

#include <optional>
#include <string_view>

namespace {

// The vertical line as UTF-8, not as the code page 437 byte 0xB3: a byte from 0x80 to 0xBF
// would complete a UTF-8 sequence that a field's last bytes begin, while a UTF-8 character
// keeps every field read on its own.
constexpr std::string_view verticalLine = "\u2502";

// Appends value (absent counts as empty) cut or padded with blanks to exactly `cells` cells.
void appendField(std::string& line, std::optional<std::string_view> value, int cells) {
    line += fitToCells(value.value_or(std::string_view()), cells);
}

} // namespace

std::string overviewLine(const MessageInfo& info) {
    std::string line;
    line += info.urgent() ? 'P' : ' ';
    line += info.expired() ? 'E' : ' ';
    line += verticalLine;
    appendField(line, info.sender(), 8);
    line += verticalLine;
    appendField(line, info.from(), 20);
    line += verticalLine;
    appendField(line, info.subject(), 50);
    return line;
}
