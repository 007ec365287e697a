#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Code page 437, the PC's character set: a byte of a text that is no printable UTF-8 shows as
// its glyph, so that no control byte from a file ever reaches the terminal.
class Cp437 {
public:
    // The Unicode code point of the glyph of a byte (0x00 and 0xFF show as blanks).
    static char32_t codePoint(std::uint8_t byte);
    // The glyph of a byte, encoded in UTF-8.
    static std::string utf8(std::uint8_t byte);
    // A printable ASCII character (0x20-0x7E) that stands in for the glyph on a terminal that
    // cannot show it: lines and corners as - | +, shades and blocks as #, arrows as ^ v < >,
    // '?' for the rest.
    static char asciiStandIn(std::uint8_t byte);
    // The VT100 alternate-character-set letter (as in terminfo's acsc) of the line-drawing
    // character closest to the glyph, 0 when there is none.
    static char acsLetter(std::uint8_t byte);
    // The byte whose glyph a character is (a blank gives ' '), nothing for other characters.
    static std::optional<std::uint8_t> byteOf(char32_t glyph);
};
