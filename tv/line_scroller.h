#pragma once

#include "tv/scroller.h"

#include <string>
#include <vector>

// A scroller over lines of text that it keeps: the area to scroll over is as wide as the
// widest line (in cells) and as high as there are lines. Its right and bottom edges follow
// its owner's.
class TLineScroller : public TScroller {
public:
    TLineScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                  std::vector<std::string> aLines);

    void draw() override;

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};
