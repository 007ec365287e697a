#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One loaded body line: the quoted mark and the text with trailing blanks, tabs and carriage
// returns removed.
struct BodyLine {
    std::uint8_t quoted = 0; // 1 when the first non-blank character is ">" or ":"
    std::string text;

    BodyLine() = default;
    // Trims the raw piece and sets the mark from it.
    explicit BodyLine(std::string_view piece);
};

// The piece without its trailing blanks, tabs and carriage returns.
std::string_view trimmedRight(std::string_view piece);
// 1 when the first character that is not a blank is ">" or ":" (a tab is not skipped).
std::uint8_t quotedMark(std::string_view text);

// The columns a line takes when each tab moves on to the next multiple of 8, as the message
// and header windows show them, and every other byte takes one: never fewer than the cells it
// takes on screen.
std::int32_t tabbedWidth(std::string_view text);
