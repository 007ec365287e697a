/*
 * Trims a raw line, marks it as quoted and measures its width; the constructor trims first, so the
 * mark is read from the stored text.
 */
#include "mailbox/body_line.h"

BodyLine::BodyLine(std::string_view piece) : text(trimmedRight(piece)) {
    quoted = quotedMark(text);
}

std::string_view trimmedRight(std::string_view piece) {
    std::size_t end = piece.size();
    while (end > 0 && (piece[end - 1] == ' ' || piece[end - 1] == '\t' || piece[end - 1] == '\r')) {
        --end;
    }
    return piece.substr(0, end);
}

std::uint8_t quotedMark(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    return i < text.size() && (text[i] == '>' || text[i] == ':') ? 1 : 0;
}

std::int32_t tabbedWidth(std::string_view text) {
    constexpr std::int32_t tabStop = 8;
    // Most lines have no tab: up to the first one every byte is a column.
    const std::size_t first = text.find('\t');
    if (first == std::string_view::npos) {
        return static_cast<std::int32_t>(text.size());
    }
    auto column = static_cast<std::int32_t>(first);
    for (char c : text.substr(first)) {
        // A tab moves at least one column on: from 3 it goes to 8, from 8 to 16. For "a", a tab
        // and "b" the column runs 1, 8, 9.
        column = c == '\t' ? (column / tabStop + 1) * tabStop : column + 1;
    }
    return column;
}
