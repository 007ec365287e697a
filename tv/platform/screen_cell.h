#pragma once

#include <cstdint>

// One character cell: a Unicode character and a PC text attribute (foreground colour 0-15 in
// the low nibble, background 0-15 in the high nibble). A wide character takes two cells: the
// left one holds it and is marked wide, the right one holds rightHalf.
struct TScreenCell {
    // What the right cell of a wide character holds (no character has this value).
    static constexpr char32_t rightHalf = 0x110000;

    char32_t ch = U' ';
    std::uint8_t attr = 0x07;
    bool wide = false;

    friend bool operator==(const TScreenCell&, const TScreenCell&) = default;
};

// Whether cells x and x + 1 of a row of `width` cells hold one whole wide character.
inline bool isWholeWide(const TScreenCell* row, int width, int x) {
    return row[x].wide && x + 1 < width && row[x + 1].ch == TScreenCell::rightHalf;
}

// What a terminal can show in cell x of a row: a wide character without its right half, or a
// right half without its character (each cut by something drawn over the other half), is a
// blank in its colour.
inline TScreenCell shownCell(const TScreenCell* row, int width, int x) {
    const TScreenCell& cell = row[x];
    bool broken = cell.wide ? !isWholeWide(row, width, x)
                            : cell.ch == TScreenCell::rightHalf &&
                                  (x == 0 || !isWholeWide(row, width, x - 1));
    return broken ? TScreenCell{U' ', cell.attr, false} : cell;
}
