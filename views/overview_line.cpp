#include "views/overview_line.h"

#include "app/text_helpers.h"
#include "mailbox/message_info.h"

#include <optional>
#include <vector>

namespace {

constexpr char verticalLine[] = "\xB3";

const char* textOf(const std::optional<std::string>& value) {
    return value ? value->c_str() : nullptr;
}

} // namespace

std::string overviewLine(const MessageInfo& info, std::size_t capacity) {
    std::vector<char> line(capacity > 0 ? capacity : 1, '\0');
    char* buffer = line.data();
    padAppend(buffer, info.urgent ? "P" : " ", 1, capacity);
    padAppend(buffer, info.expired ? "E" : " ", 1, capacity);
    padAppend(buffer, verticalLine, 1, capacity);
    padAppend(buffer, textOf(info.sender), 8, capacity);
    padAppend(buffer, verticalLine, 1, capacity);
    padAppend(buffer, textOf(info.from), 20, capacity);
    padAppend(buffer, verticalLine, 1, capacity);
    padAppend(buffer, textOf(info.subject), 50, capacity);
    return std::string(buffer);
}
