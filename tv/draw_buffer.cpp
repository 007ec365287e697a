/*
 * Fills one row of screen cells from single glyphs or from texts. The text methods all end in put,
 * which walks the text character by character, drops the skipped cells, clips at the right end and
 * gives each character its attribute; they differ in the limits, the marks and the attribute
 * function they hand it. cstrLen measures without drawing, leaving out the ~ marks as moveCStr
 * does.
 */
#include "tv/draw_buffer.h"

#include "tv/cell_text.h"
#include "tv/platform/cp437.h"

#include <algorithm>

TDrawBuffer::TDrawBuffer() : cells_(static_cast<std::size_t>(maxViewWidth)) {}

void TDrawBuffer::moveChar(int indent, char c, std::uint8_t attr, int count) {
    const char32_t glyph = Cp437::codePoint(static_cast<std::uint8_t>(c));
    const int from = std::max(indent, 0);
    // The end is reckoned from the unclipped indent, so cells left of the row use up their share
    // of count: indent -2 with count 5 fills cells 0 to 2.
    const int to = std::min(indent + std::max(count, 0), maxViewWidth);
    // A row of blanks is drawn for every row of every view: one loop for each case.
    auto* cells = cells_.data();
    if (c != 0 && attr != 0) {
        // The inner max keeps the range from running backwards: indent -5 with count 2 gives from
        // 0 and to -3, which must fill nothing.
        std::fill(cells + from, cells + std::max(from, to), TScreenCell{glyph, attr, false});
        return;
    }
    for (int i = from; i < to; ++i) {
        auto& cell = cells[i];
        if (c != 0) {
            cell.ch = glyph;
            cell.wide = false;
        }
        if (attr != 0) {
            cell.attr = attr;
        }
    }
}

// A negative indent writes nothing and returns 0, since x fails the loop's test at once; to start
// inside a text, pass skip instead.
template <typename AttrOf>
int TDrawBuffer::put(int indent, int end, std::string_view text, int skip, Marks marks,
                     AttrOf attrOf) {
    end = std::min(end, maxViewWidth);
    int x = indent;
    int column = 0; // cells of the text so far, skipped ones included
    int blanks = 0; // cells of an expanded tab still to fill
    bool high = false;
    std::size_t i = 0;
    // Pending blanks keep the loop going after the last byte, so a tab that ends the text is still
    // filled out.
    while ((i < text.size() || blanks > 0) && x >= 0 && x < end) {
        ShownChar c{U' ', 0, 1};
        if (blanks > 0) {
            --blanks;
        } else if (marks == Marks::tildes && text[i] == '~') {
            high = !high;
            ++i;
            continue;
        } else if (marks == Marks::tabs && text[i] == '\t') {
            // column counts from the start of the text, skipped cells included, so tabs stay
            // aligned when the text is scrolled sideways. With stops every 8 cells, a tab at cell
            // 3 would give 5 blanks.
            blanks = nextTabStop(column) - column;
            ++i;
            continue;
        } else {
            c = shownCharAt(text, i);
            i += static_cast<std::size_t>(c.length);
        }
        column += c.width;
        if (skip > 0) {
            // With skip 3, a narrow character leaves 2 and a wide one then leaves 0; with skip 1,
            // a wide character is only half skipped and goes on below.
            if (c.width <= skip) {
                skip -= c.width;
                continue;
            }
            // A wide character cut by the left edge: its right half shows as a blank.
            c = {U' ', c.length, 1};
            skip = 0;
        }
        if (c.width == 2 && x + 1 >= end) {
            c = {U' ', c.length, 1}; // cut by the right edge
        }
        const std::uint8_t attr = attrOf(high);
        auto& cell = cells_[static_cast<std::size_t>(x)];
        cell.ch = c.ch;
        cell.wide = c.width == 2;
        if (attr != 0) {
            cell.attr = attr;
        }
        if (c.width == 2) {
            // x + 1 is still inside the row, because a wide character without room for both halves
            // became a blank above.
            auto& half = cells_[static_cast<std::size_t>(x + 1)];
            half.ch = TScreenCell::rightHalf;
            half.wide = false;
            if (attr != 0) {
                half.attr = attr;
            }
        }
        x += c.width;
    }
    return std::max(0, x - indent);
}

int TDrawBuffer::moveStr(int indent, std::string_view text, std::uint8_t attr) {
    return put(indent, maxViewWidth, text, 0, Marks::none, [attr](bool) { return attr; });
}

int TDrawBuffer::moveStr(int indent, std::string_view text, std::uint8_t attr, int width,
                         int skip) {
    return put(indent, indent + std::max(0, width), text, std::max(0, skip), Marks::none,
               [attr](bool) { return attr; });
}

int TDrawBuffer::moveTabbedStr(int indent, std::string_view text, std::uint8_t attr, int width,
                               int skip) {
    return put(indent, indent + std::max(0, width), text, std::max(0, skip), Marks::tabs,
               [attr](bool) { return attr; });
}

// With attrs 0x1F70, "~F~ile" shows F in 0x1F and "ile" in 0x70, and returns 4.
int TDrawBuffer::moveCStr(int indent, std::string_view text, TAttrPair attrs) {
    return put(indent, maxViewWidth, text, 0, Marks::tildes, [attrs](bool high) {
        return static_cast<std::uint8_t>(high ? attrs >> 8 : attrs & 0xFF);
    });
}

// Exactly count bytes are read, with no stop at a zero byte, so source must hold that many; a
// negative count reads none.
void TDrawBuffer::moveBuf(int indent, const std::uint8_t* source, std::uint8_t attr, int count) {
    moveStr(indent,
            std::string_view(reinterpret_cast<const char*>(source),
                             static_cast<std::size_t>(std::max(0, count))),
            attr);
}

// Here attr 0 is stored like any other value instead of keeping the old one.
void TDrawBuffer::putAttribute(int indent, std::uint8_t attr) {
    if (inside(indent)) {
        cells_[static_cast<std::size_t>(indent)].attr = attr;
    }
}

// The cell keeps its attribute, and an indent outside the row is ignored.
void TDrawBuffer::putChar(int indent, char c) {
    if (inside(indent)) {
        auto& cell = cells_[static_cast<std::size_t>(indent)];
        cell.ch = Cp437::codePoint(static_cast<std::uint8_t>(c));
        cell.wide = false;
    }
}

int cstrLen(std::string_view text) {
    // A ~ is ASCII and so never inside a character: the pieces between the marks are measured
    // each on its own.
    int n = 0;
    // A missing mark is taken as the end of the text, and from then passes size() and ends the
    // loop. "~F~ile" splits into "", "F" and "ile": 0 + 1 + 3 = 4.
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t mark = std::min(text.find('~', from), text.size());
        n += cellWidth(text.substr(from, mark - from));
        from = mark + 1;
    }
    return n;
}
