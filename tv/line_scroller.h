#pragma once

#include "tv/scroller.h"

#include <string>
#include <vector>

// A scroller over lines of text that it keeps: the area to scroll over is as wide as the
// widest line (in cells) and as high as there are lines. Its right and bottom edges follow
// its owner's. Tabs show as their glyph, or, for the lines of a file, move on to the next
// tab stop.
class TLineScroller : public TScroller {
public:
    enum class Tabs { glyphs, expanded };

    TLineScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                  std::vector<std::string> aLines, Tabs aTabs = Tabs::glyphs);

    void draw() override;

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    Tabs tabs_;
};
