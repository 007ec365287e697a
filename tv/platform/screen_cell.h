#pragma once

#include <cstdint>

// One character cell: a code page 437 byte and a PC text attribute
// (foreground colour 0-15 in the low nibble, background 0-15 in the high nibble).
struct TScreenCell {
    std::uint8_t glyph = ' ';
    std::uint8_t attr = 0x07;

    friend bool operator==(const TScreenCell&, const TScreenCell&) = default;
};
