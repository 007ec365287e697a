/*
 * Measures, cuts and converts text by walking it one shown character at a time. Each loop asks
 * shownCharAt for the character at its byte position, then adds its width to the cells and its
 * length to the position. As that length is at least 1, the walks end on malformed input too.
 */
#include "tv/cell_text.h"

#include "tv/char_width.h"
#include "tv/platform/cp437.h"
#include "tv/platform/utf8.h"

ShownChar shownOtherCharAt(std::string_view text, std::size_t pos) {
    auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x80) {
        char32_t code = 0;
        int length = Utf8::decode(text.substr(pos), code);
        if (length > 1) {
            int width = charWidth(code);
            // A sequence without a positive width falls through to the glyph of its first byte
            // alone. The length is then 1, so the next call starts at the byte after it.
            if (width > 0) {
                return {code, length, width};
            }
        }
    }
    return {Cp437::codePoint(byte), 1, 1};
}

// With the bytes C3 A9 and pos 2, back 2 finds C3, whose sequence is 2 bytes long, and gives 0. If
// no sequence ends at pos, the last byte stands alone.
std::size_t previousCharStart(std::string_view text, std::size_t pos) {
    // A character of several bytes starts with a byte that continues none; look back for
    // one whose sequence ends exactly at pos.
    for (std::size_t back = 2; back <= 4 && back <= pos; ++back) {
        std::size_t start = pos - back;
        if (!Utf8::isContinuation(static_cast<unsigned char>(text[start]))) {
            if (shownCharAt(text, start).length == static_cast<int>(back)) {
                return start;
            }
            // A sequence has just one byte that continues none, its first, so looking further back
            // cannot help.
            break;
        }
    }
    return pos - 1;
}

int cellWidth(std::string_view text) {
    int cells = 0;
    for (std::size_t i = 0; i < text.size();) {
        ShownChar c = shownCharAt(text, i);
        cells += c.width;
        i += static_cast<std::size_t>(c.length);
    }
    return cells;
}

namespace {

struct Fit {
    std::size_t bytes;
    int cells;
};

Fit fit(std::string_view text, int cells) {
    Fit f{0, 0};
    while (f.bytes < text.size()) {
        ShownChar c = shownCharAt(text, f.bytes);
        // Stops at the first character that does not fit, even if a narrower one follows. A
        // negative cells takes nothing.
        if (f.cells + c.width > cells) {
            break;
        }
        f.cells += c.width;
        f.bytes += static_cast<std::size_t>(c.length);
    }
    return f;
}

} // namespace

int tabbedCellWidth(std::string_view text) {
    int cells = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\t') {
            // A tab at cell 3 moves to 8, and one at cell 8 moves to 16.
            cells = nextTabStop(cells);
            ++i;
            continue;
        }
        ShownChar c = shownCharAt(text, i);
        cells += c.width;
        i += static_cast<std::size_t>(c.length);
    }
    return cells;
}

std::size_t bytesFittingCells(std::string_view text, int cells) {
    return fit(text, cells).bytes;
}

std::string fitToCells(std::string_view text, int cells) {
    Fit f = fit(text, cells);
    std::string out(text.substr(0, f.bytes));
    if (cells > f.cells) {
        out.append(static_cast<std::size_t>(cells - f.cells), ' ');
    }
    return out;
}

std::string shownText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        ShownChar c = shownCharAt(text, i);
        Utf8::append(out, c.ch);
        i += static_cast<std::size_t>(c.length);
    }
    return out;
}
