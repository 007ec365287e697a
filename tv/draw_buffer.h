#pragma once

#include "tv/platform/screen_cell.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A pair of attributes: the low byte is the normal colour, the high byte the highlight used
// between ~ marks.
using TAttrPair = std::uint16_t;

// One row of cells that a view fills before it writes them out with writeLine or writeBuf.
// Characters given as a char are code page 437 bytes (frames, arrows, blocks); texts are
// shown as tv/cell_text.h says: UTF-8 characters in one or two cells, other bytes as their
// code page 437 glyphs. A wide character that does not fit whole leaves a blank.
class TDrawBuffer {
public:
    static constexpr int maxViewWidth = 512;

    TDrawBuffer();

    // Fills `count` cells from `indent` with the glyph of c (0 keeps the character) and the
    // attribute attr (0 keeps the attribute).
    void moveChar(int indent, char c, std::uint8_t attr, int count);
    // Shows text from `indent`; attr 0 keeps the attributes. Returns the cells written.
    int moveStr(int indent, std::string_view text, std::uint8_t attr);
    // As moveStr, but leaves out the first `skip` cells of the text and writes at most `width`
    // cells.
    int moveStr(int indent, std::string_view text, std::uint8_t attr, int width, int skip = 0);
    // As moveStr with a width and a skip, but each tab moves on to the next cell of the text
    // that is a multiple of tabStop (tv/cell_text.h), blanks in its place: how a text viewer
    // shows a file's tabs.
    int moveTabbedStr(int indent, std::string_view text, std::uint8_t attr, int width, int skip);
    // As moveStr, but ~ toggles between the low and the high attribute of attrs; the ~ marks
    // themselves take no cell.
    int moveCStr(int indent, std::string_view text, TAttrPair attrs);
    // Shows `count` bytes as a text, with one attribute for all (attr 0 keeps the attributes).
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
    // Shows text in cells [indent, end) from its cell `skip` on, the attribute of each
    // character from attrOf(highlighted); returns the cells written.
    // How put reads the text besides its characters.
    enum class Marks { none, tildes, tabs };
    template <typename AttrOf>
    int put(int indent, int end, std::string_view text, int skip, Marks marks, AttrOf attrOf);

    std::vector<TScreenCell> cells_;
};

// The cells a text takes on screen, ~ marks not counted.
int cstrLen(std::string_view text);
