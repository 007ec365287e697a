#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts are bytes; on screen they are read as UTF-8 where they are UTF-8. A valid UTF-8
// sequence of a printable character is shown as that character, in one cell or in two for a
// wide one (CJK); every other byte is shown as its code page 437 glyph in one cell: a byte
// that is no valid UTF-8, a control byte, and each byte of a character that is not printable
// (C1 controls, bidirectional overrides and other format characters, zero-width characters,
// unassigned code points), so that nothing raw reaches the terminal. These functions measure
// and cut texts in cells by that rule, never splitting a shown character.
//
// Each text is read on its own: bytes that follow a text may complete a UTF-8 sequence that it
// ends in. Texts put side by side are therefore drawn each with its own call, or kept apart by
// ASCII or by UTF-8 characters; a code page 437 byte from 0x80 to 0xBF as a separator would be
// read as part of the sequence before it.

// One shown character of a text.
struct ShownChar {
    char32_t ch; // the character on screen (for a lone byte: its code page 437 glyph)
    int length;  // the bytes it takes, 1 to 4
    int width;   // the cells it takes, 1 or 2
};

// shownCharAt for a byte that is not printable ASCII.
ShownChar shownOtherCharAt(std::string_view text, std::size_t pos);
// The shown character that starts at byte `pos` (pos < text.size()). Printable ASCII, most of
// every text, is told without a call.
inline ShownChar shownCharAt(std::string_view text, std::size_t pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x20 && byte < 0x7F) {
        return {byte, 1, 1};
    }
    return shownOtherCharAt(text, pos);
}
// Where the shown character that ends at byte `pos` starts (pos > 0, at a character's end).
std::size_t previousCharStart(std::string_view text, std::size_t pos);

// The cells a text takes.
int cellWidth(std::string_view text);
// Where a text shown with its tabs expanded puts them: each tab moves on to the next cell
// that is a multiple of tabStop, counted from the text's start.
constexpr int tabStop = 8;
inline int nextTabStop(int cell) {
    return (cell / tabStop + 1) * tabStop;
}
// The cells a text takes with its tabs expanded.
int tabbedCellWidth(std::string_view text);
// The length in bytes of the longest start of text that fits in `cells` cells.
std::size_t bytesFittingCells(std::string_view text, int cells);
// The text cut to at most `cells` cells and padded with blanks to exactly that many. A wide
// character that does not fit whole is left out, and a blank takes its place.
std::string fitToCells(std::string_view text, int cells);
// The text as it is shown, in UTF-8: lone bytes as their code page 437 glyphs.
std::string shownText(std::string_view text);
