/*
 * Shows a set of text lines through a scrolling view: the constructor measures them once to set
 * the scroll limits, and draw paints the part that delta exposes, with tabs treated the same way
 * in both.
 */
#include "tv/line_scroller.h"

#include "tv/cell_text.h"
#include "tv/draw_buffer.h"

#include <algorithm>

namespace {

int widestOf(const std::vector<std::string>& lines, TLineScroller::Tabs tabs) {
    int widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, tabs == TLineScroller::Tabs::expanded ? tabbedCellWidth(line)
                                                                        : cellWidth(line));
    }
    return widest;
}

} // namespace

// The measuring uses lines_, since aLines has already been moved from when the body runs.
TLineScroller::TLineScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                             std::vector<std::string> aLines, Tabs aTabs)
    : TScroller(bounds, aHScrollBar, aVScrollBar), lines_(std::move(aLines)), tabs_(aTabs) {
    growMode = gfGrowHiX | gfGrowHiY;
    setLimit(widestOf(lines_, tabs_), static_cast<int>(lines_.size()));
}

void TLineScroller::draw() {
    const auto color = static_cast<std::uint8_t>(getColor(1));
    TDrawBuffer b;
    for (int row = 0; row < size.y; ++row) {
        b.moveChar(0, ' ', color, size.x);
        // Rows past the last line stay blank, and a negative sum turns into a huge index that
        // fails the same test.
        const auto k = static_cast<std::size_t>(delta.y + row);
        if (k < lines_.size() && tabs_ == Tabs::expanded) {
            b.moveTabbedStr(0, lines_[k], color, size.x, delta.x);
        } else if (k < lines_.size()) {
            b.moveStr(0, lines_[k], color, size.x, delta.x);
        }
        writeLine(0, row, size.x, 1, b);
    }
}
