#include "tv/static_text.h"

#include "tv/cell_text.h"

#include <algorithm>

namespace {

// Colour: 1 static text.
const TPalette staticTextPalette("\x06");

constexpr char centreMark = '\x03';

// The end of the first piece of `line` that fits `width` cells, broken at a blank when there
// is one in reach.
std::size_t breakAt(std::string_view line, int width) {
    const std::size_t fits = bytesFittingCells(line, width);
    if (fits == line.size()) {
        return fits;
    }
    const std::size_t blank = line.rfind(' ', fits);
    if (blank != std::string_view::npos && blank > 0) {
        return blank;
    }
    // Not even one character fits: it is cut at the edge rather than lost.
    return fits > 0 ? fits : static_cast<std::size_t>(shownCharAt(line, 0).length);
}

} // namespace

TStaticText::TStaticText(const TRect& bounds, std::string_view aText) : TView(bounds), text(aText) {
    growMode |= gfFixed;
}

void TStaticText::draw() {
    const auto color = static_cast<std::uint8_t>(getColor(1));
    const std::string all = getText();
    const int width = std::max(1, size.x);
    std::size_t pos = 0;
    bool centred = false;
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', color, size.x);
        if (pos < all.size()) {
            const std::size_t lineEnd = std::min(all.find('\n', pos), all.size());
            std::string_view line(all.data() + pos, lineEnd - pos);
            if (!line.empty() && line.front() == centreMark) {
                centred = true;
                line.remove_prefix(1);
                ++pos;
            }
            const std::size_t end = breakAt(line, width);
            const std::string_view piece = line.substr(0, end);
            const int indent = centred ? (width - cellWidth(piece)) / 2 : 0;
            b.moveStr(indent, piece, color);
            pos += end;
            // The blank where the line broke is not carried to the next row.
            while (pos < lineEnd && all[pos] == ' ') {
                ++pos;
            }
            if (pos >= lineEnd) {
                pos = lineEnd + 1;
                centred = false;
            }
        }
        writeLine(0, y, size.x, 1, b);
    }
}

const TPalette& TStaticText::getPalette() const {
    return staticTextPalette;
}
