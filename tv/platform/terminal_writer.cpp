#include "tv/platform/terminal_writer.h"

#include "tv/platform/utf8.h"

#include <cwchar>
#include <utility>

TerminalWriter::TerminalWriter(TerminalCapabilities capabilities,
                               std::function<AsciiGlyph(const TScreenCell&)> asciiGlyph)
    : capabilities_(std::move(capabilities)), asciiGlyph_(std::move(asciiGlyph)) {}

void TerminalWriter::forget() {
    at_.reset();
    attr_.reset();
    lineDrawing_.reset();
    shape_ = CursorShape::unknown;
}

void TerminalWriter::cell(int x, int y, const TScreenCell& cell) {
    const int span = cell.wide ? 2 : 1;
    if (x < 0 || y < 0 || x + span > size_.x || y >= size_.y) {
        return;
    }
    if (capabilities_.lastCellScrolls && y == size_.y - 1 && x + span == size_.x) {
        return; // written, the screen would scroll up a line
    }
    if (!at_ || at_->x != x || at_->y != y) {
        moveTo(x, y);
    }
    if (attr_ != cell.attr) {
        setAttributes(cell.attr);
    }
    if (asciiGlyph_) {
        const AsciiGlyph glyph = asciiGlyph_(cell);
        setLineDrawing(glyph.lineDrawing);
        out_ += glyph.byte;
        if (span == 2) {
            setLineDrawing(false);
            out_ += '?';
        }
    } else if (span == 1 && cell.ch >= 0x20 && cell.ch < 0x7F) {
        out_ += static_cast<char>(cell.ch);
    } else {
        char32_t ch = cell.ch;
        // The terminal moves on by the C library's width: where it differs from ours (and for
        // any control character, which the cells never hold) the row would slip, so such a
        // character shows as the replacement character.
        const bool mismatch = ch < 0x20 || wcwidth(static_cast<wchar_t>(ch)) != span;
        if (mismatch) {
            ch = U'\uFFFD';
        }
        Utf8::append(out_, ch);
        if (mismatch && span == 2) {
            out_ += ' ';
        }
    }
    // Past the right edge no cell lies: the next one moves the cursor, wherever the terminal
    // left it.
    at_ = TPoint{x + span, y};
}

void TerminalWriter::cursor(TPoint position, bool visible, bool block) {
    const bool inside =
        position.x >= 0 && position.x < size_.x && position.y >= 0 && position.y < size_.y;
    if (!visible || !inside) {
        setShape(CursorShape::hidden);
        return;
    }
    if (!at_ || at_->x != position.x || at_->y != position.y) {
        moveTo(position.x, position.y);
    }
    setShape(block ? CursorShape::block : CursorShape::normal);
}

bool TerminalWriter::canScroll() const {
    return capabilities_.scrollRegion && !capabilities_.scrollUp.empty() &&
           !capabilities_.scrollDown.empty();
}

void TerminalWriter::moveRows(int top, int bottom, bool up) {
    if (!canScroll() || top < 0 || bottom >= size_.y || top >= bottom) {
        return;
    }
    capabilities_.scrollRegion(out_, top, bottom);
    moveTo(0, up ? bottom : top);
    out_ += up ? capabilities_.scrollUp : capabilities_.scrollDown;
    capabilities_.scrollRegion(out_, 0, size_.y - 1);
    // Setting the region moves the cursor on most terminals.
    at_.reset();
}

std::string_view TerminalWriter::bytes() const {
    return out_;
}

void TerminalWriter::clear() {
    out_.clear();
}

void TerminalWriter::moveTo(int x, int y) {
    capabilities_.moveTo(out_, y, x);
    at_ = TPoint{x, y};
}

void TerminalWriter::setAttributes(std::uint8_t attr) {
    if (attr_ == attr) {
        return;
    }
    out_ += attributesOf(attr);
    attr_ = attr;
    // Resetting the attributes may switch line drawing off as well.
    lineDrawing_.reset();
}

void TerminalWriter::setLineDrawing(bool on) {
    if (lineDrawing_ == on) {
        return;
    }
    out_ += on ? capabilities_.lineDrawingOn : capabilities_.lineDrawingOff;
    lineDrawing_ = on;
}

void TerminalWriter::setShape(CursorShape shape) {
    if (shape == shape_) {
        return;
    }
    switch (shape) {
    case CursorShape::hidden:
        out_ += capabilities_.hideCursor;
        break;
    case CursorShape::block:
        out_ += capabilities_.blockCursor.empty() ? capabilities_.showCursor
                                                  : capabilities_.blockCursor;
        break;
    case CursorShape::normal:
        out_ += capabilities_.showCursor;
        break;
    case CursorShape::unknown:
        break;
    }
    shape_ = shape;
}

const std::string& TerminalWriter::attributesOf(std::uint8_t attr) {
    std::optional<std::string>& bytes = attributeBytes_[attr];
    if (!bytes) {
        bytes = capabilities_.attributes(attr);
    }
    return *bytes;
}
