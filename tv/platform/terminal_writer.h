#pragma once

#include "tv/platform/screen_cell.h"
#include "tv/point.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What a terminal understands, as its terminfo entry says it: the strings that move the cursor,
// set the colours, show and hide the cursor and switch to line drawing.
struct TerminalCapabilities {
    // Appends the bytes that put the cursor at a row and column, from 0.
    std::function<void(std::string& out, int row, int column)> moveTo;
    // The bytes that make the following characters show in a PC text attribute, from plain.
    std::function<std::string(std::uint8_t attr)> attributes;
    std::string hideCursor;
    std::string showCursor;
    // Empty when the terminal has no block cursor: then the normal one shows.
    std::string blockCursor;
    // Line drawing on and off, for terminals shown in ASCII; empty without line drawing.
    std::string lineDrawingOn;
    std::string lineDrawingOff;
    // A character written into the last column of the last row would scroll the screen.
    bool lastCellScrolls = false;
    // Appends the bytes that make rows top to bottom the scrolling region; empty when the
    // terminal has none, and then nothing is scrolled.
    std::function<void(std::string& out, int top, int bottom)> scrollRegion;
    // At the region's bottom, moves its rows up one; at its top, down one.
    std::string scrollUp;
    std::string scrollDown;
};

// What one cell sends in a screen that shows ASCII only: a printable ASCII byte, or one of the
// line-drawing set.
struct AsciiGlyph {
    char byte = '?';
    bool lineDrawing = false;
};

// The bytes that bring the terminal from what it shows to the cells that changed: cursor moves
// only where the cells do not follow one another, colours only where they change, all in one
// buffer that the platform writes at once. Knows nothing of curses: the capabilities come in.
class TerminalWriter {
public:
    // asciiGlyph is null for a screen that shows UTF-8, else what each cell shows in ASCII.
    TerminalWriter(TerminalCapabilities capabilities,
                   std::function<AsciiGlyph(const TScreenCell&)> asciiGlyph = {});

    void resize(TPoint size) { size_ = size; }
    // What the terminal shows is not known (after it was handed to another program, or when
    // everything is drawn again): the next cell moves and sets its colours, the cursor its
    // shape.
    void forget();
    // Adds what shows the cell at column x of row y; a wide cell takes two columns.
    void cell(int x, int y, const TScreenCell& cell);
    // Adds the cursor's place and shape; a hidden cursor is only hidden.
    void cursor(TPoint position, bool visible, bool block);
    // Whether the terminal can move rows by scrolling a part of the screen.
    bool canScroll() const;
    // Adds what moves rows top to bottom up one row (or down): the row that comes free is
    // blank or anything, and is written again.
    void moveRows(int top, int bottom, bool up);
    // The bytes added since the last clear(); the buffer keeps its room from flush to flush.
    std::string_view bytes() const;
    void clear();

private:
    enum class CursorShape : std::uint8_t { unknown, hidden, normal, block };

    void moveTo(int x, int y);
    void setAttributes(std::uint8_t attr);
    void setLineDrawing(bool on);
    void setShape(CursorShape shape);
    const std::string& attributesOf(std::uint8_t attr);

    TerminalCapabilities capabilities_;
    std::function<AsciiGlyph(const TScreenCell&)> asciiGlyph_;
    TPoint size_;
    std::string out_;
    // Where the terminal's cursor is, when known.
    std::optional<TPoint> at_;
    std::optional<std::uint8_t> attr_;
    // Whether line drawing is on, when known.
    std::optional<bool> lineDrawing_;
    CursorShape shape_ = CursorShape::unknown;
    // The attribute strings, made once each.
    std::array<std::optional<std::string>, 256> attributeBytes_;
};
