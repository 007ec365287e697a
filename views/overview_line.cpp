#include "views/overview_line.h"

#include "mailbox/message_info.h"

#include <optional>
#include <string_view>

namespace {

constexpr char verticalLine = '\xB3';

// Appends value (absent counts as empty) cut or padded with blanks to exactly width
// characters.
void appendField(std::string& line, std::optional<std::string_view> value, std::size_t width) {
    const std::string_view text = value.value_or(std::string_view()).substr(0, width);
    line += text;
    line.append(width - text.size(), ' ');
}

} // namespace

std::string overviewLine(const MessageInfo& info, std::size_t capacity) {
    std::string line;
    line += info.urgent() ? 'P' : ' ';
    line += info.expired() ? 'E' : ' ';
    line += verticalLine;
    appendField(line, info.sender(), 8);
    line += verticalLine;
    appendField(line, info.from(), 20);
    line += verticalLine;
    appendField(line, info.subject(), 50);
    line.resize(std::min(line.size(), capacity > 0 ? capacity - 1 : 0));
    return line;
}
