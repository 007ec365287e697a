#pragma once

#include "base/text_helpers.h"
#include "mailbox/decimal_number.h"

#include <cstdint>
#include <optional>
#include <string_view>

// The body length that a header's "Content-Length: " field sets, read from the header's
// lines one by one. The field's name is matched without regard to letter case, the blank after
// its colon is needed. The header text of a field begins with "Content-Length: " when its first
// line does, or when the first line is exactly "Content-Length:" and a continuation adds the
// blank; the number that follows cannot change with later continuations, which begin with a
// blank or a tab. Inline: the scan offers it every header line of a mailbox.
class ContentLengthField {
public:
    // Before a header's first line.
    void start() { open_ = false; }
    // line is a header line as the scan reads it: up to its first NUL, trimmed at the right,
    // not empty. Sets length when the line gives the field its number: nothing for a number
    // without a digit, which is not the same as 0.
    void take(std::string_view line, std::optional<std::int64_t>& length) {
        constexpr std::string_view field = "content-length: ";
        constexpr std::string_view openField = "content-length:";
        if (line[0] == ' ' || line[0] == '\t') {
            if (open_ && line[0] == ' ') {
                length = readDecimalDigits(line.substr(1));
            }
            open_ = false;
            return;
        }
        // Most lines are ruled out by their first letter.
        if ((line[0] | 0x20) != 'c') {
            open_ = false;
            return;
        }
        open_ = line.size() == openField.size() && hasPrefixIgnoringCase(line, openField);
        if (hasPrefixIgnoringCase(line, field)) {
            length = readDecimalDigits(line.substr(field.size()));
        }
    }

    // The same for a line known to begin with neither a blank, a tab nor a c.
    void takeOtherLine() { open_ = false; }

private:
    bool open_ = false;
};
