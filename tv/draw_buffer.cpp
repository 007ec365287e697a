#include "tv/draw_buffer.h"

TDrawBuffer::TDrawBuffer() : cells_(static_cast<std::size_t>(maxViewWidth)) {}

void TDrawBuffer::moveChar(int indent, char c, std::uint8_t attr, int count) {
    for (int i = indent; i < indent + count; ++i) {
        if (!inside(i)) {
            continue;
        }
        if (c != 0) {
            cells_[static_cast<std::size_t>(i)].glyph = static_cast<std::uint8_t>(c);
        }
        if (attr != 0) {
            cells_[static_cast<std::size_t>(i)].attr = attr;
        }
    }
}

int TDrawBuffer::moveStr(int indent, std::string_view text, std::uint8_t attr) {
    int written = 0;
    for (char c : text) {
        int i = indent + written;
        if (!inside(i)) {
            break;
        }
        cells_[static_cast<std::size_t>(i)].glyph = static_cast<std::uint8_t>(c);
        if (attr != 0) {
            cells_[static_cast<std::size_t>(i)].attr = attr;
        }
        ++written;
    }
    return written;
}

int TDrawBuffer::moveCStr(int indent, std::string_view text, TAttrPair attrs) {
    bool high = false;
    int written = 0;
    for (char c : text) {
        if (c == '~') {
            high = !high;
            continue;
        }
        int i = indent + written;
        if (!inside(i)) {
            break;
        }
        auto& cell = cells_[static_cast<std::size_t>(i)];
        cell.glyph = static_cast<std::uint8_t>(c);
        cell.attr = static_cast<std::uint8_t>(high ? attrs >> 8 : attrs & 0xFF);
        ++written;
    }
    return written;
}

void TDrawBuffer::moveBuf(int indent, const std::uint8_t* source, std::uint8_t attr, int count) {
    for (int k = 0; k < count; ++k) {
        int i = indent + k;
        if (!inside(i)) {
            break;
        }
        cells_[static_cast<std::size_t>(i)].glyph = source[k];
        if (attr != 0) {
            cells_[static_cast<std::size_t>(i)].attr = attr;
        }
    }
}

void TDrawBuffer::putAttribute(int indent, std::uint8_t attr) {
    if (inside(indent)) {
        cells_[static_cast<std::size_t>(indent)].attr = attr;
    }
}

void TDrawBuffer::putChar(int indent, char c) {
    if (inside(indent)) {
        cells_[static_cast<std::size_t>(indent)].glyph = static_cast<std::uint8_t>(c);
    }
}

int cstrLen(std::string_view text) {
    int n = 0;
    for (char c : text) {
        if (c != '~') {
            ++n;
        }
    }
    return n;
}
