#pragma once

#include "tv/view.h"

class TScrollBar;

// A view onto a larger virtual area: `delta` is the visible top-left corner inside an area of
// size `limit`, and the two scroll bars (either may be null) hold that position. Setting the
// limit gives each bar the range 0 to limit - size and a page of size - 1; scrollTo sets the
// bars; when a bar changes, the scroller takes its value into delta and draws once.
// The bars show only while the scroller is both selected and active.
class TScroller : public TView {
public:
    TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);

    void changeBounds(const TRect& bounds) override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    // Called when a bar changed: takes the bars' values into delta and redraws.
    virtual void scrollDraw();
    void scrollTo(int x, int y);
    void setLimit(int x, int y);
    void setState(std::uint16_t aState, bool enable) override;
    void shutDown() override;

    TPoint delta;
    TPoint limit;
    TScrollBar* hScrollBar = nullptr;
    TScrollBar* vScrollBar = nullptr;

protected:
    // While drawLock is above 0 a redraw waits in drawFlag until checkDraw.
    void checkDraw();

    int drawLock = 0;
    bool drawFlag = false;

private:
    void showSBar(TScrollBar* bar);
};
