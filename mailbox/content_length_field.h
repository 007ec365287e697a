#pragma once

#include "mailbox/decimal_number.h"

#include <cstdint>
#include <string_view>

// The body length that a header's "Content-Length: " field sets, read from the header's
// lines one by one. The header text of a field begins with "Content-Length: " when its first
// line does, or when the first line is exactly "Content-Length:" and a continuation adds the
// blank; the number that follows cannot change with later continuations, which begin with a
// blank or a tab. Inline: the scan offers it every header line of a mailbox.
class ContentLengthField {
public:
    // Before a header's first line.
    void start() { open_ = false; }
    // line is a header line as the scan reads it: up to its first NUL, trimmed at the right,
    // not empty. Sets remaining when the line gives the field its number.
    void take(std::string_view line, std::int64_t& remaining) {
        constexpr std::string_view field = "Content-Length: ";
        constexpr std::string_view openField = "Content-Length:";
        if (line[0] == ' ' || line[0] == '\t') {
            if (open_ && line[0] == ' ') {
                remaining = readDecimal(line.substr(1));
            }
            open_ = false;
            return;
        }
        open_ = line == openField;
        if (line.size() >= field.size() && line[0] == 'C' &&
            line.substr(0, field.size()) == field) {
            remaining = readDecimal(line.substr(field.size()));
        }
    }

private:
    bool open_ = false;
};
