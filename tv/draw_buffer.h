#pragma once

#include "tv/platform/screen_cell.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A pair of attributes: the low byte is the normal colour, the high byte the highlight used
// between ~ marks.
using TAttrPair = std::uint16_t;

// One row of cells that a view fills before it writes them out with writeLine or writeBuf.
class TDrawBuffer {
public:
    static constexpr int maxViewWidth = 512;

    TDrawBuffer();

    // Fills `count` cells from `indent` with the character c (0 keeps the glyph) and the
    // attribute attr (0 keeps the attribute).
    void moveChar(int indent, char c, std::uint8_t attr, int count);
    // Copies the bytes of text from `indent`; attr 0 keeps the attributes. Returns the cells
    // written.
    int moveStr(int indent, std::string_view text, std::uint8_t attr);
    // As moveStr, but ~ toggles between the low and the high attribute of attrs; the ~ marks
    // themselves take no cell.
    int moveCStr(int indent, std::string_view text, TAttrPair attrs);
    // Copies bytes with one attribute for each (attr 0 keeps the attributes).
    void moveBuf(int indent, const std::uint8_t* source, std::uint8_t attr, int count);
    void putAttribute(int indent, std::uint8_t attr);
    void putChar(int indent, char c);

    TScreenCell& operator[](int index) { return cells_[static_cast<std::size_t>(index)]; }
    const TScreenCell& operator[](int index) const {
        return cells_[static_cast<std::size_t>(index)];
    }
    const TScreenCell* data() const { return cells_.data(); }

private:
    bool inside(int index) const { return index >= 0 && index < maxViewWidth; }

    std::vector<TScreenCell> cells_;
};

// The length of a text on screen, ~ marks not counted.
int cstrLen(std::string_view text);
