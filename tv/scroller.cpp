/*
 * Keeps a scrolled view in step with its two bars. The bars hold the position: scrollTo and
 * setLimit write to them, and delta follows in scrollDraw when a bar's broadcast arrives in
 * handleEvent. drawLock counts nested updates, so that changing both bars ends in one redraw.
 */
#include "tv/scroller.h"

#include "tv/scroll_bar.h"

namespace {

// Colours: 1 normal text, 2 selected text.
const TPalette scrollerPalette("\x06\x07");

} // namespace

TScroller::TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
    options |= ofSelectable;
    eventMask |= evBroadcast | evMouseWheel;
}

void TScroller::changeBounds(const TRect& bounds) {
    setBounds(bounds);
    // The outer lock holds back the redraw that setLimit could cause. The drawView below covers
    // it, so the waiting flag is dropped.
    ++drawLock;
    setLimit(limit.x, limit.y);
    --drawLock;
    drawFlag = false;
    drawView();
}

const TPalette& TScroller::getPalette() const {
    return scrollerPalette;
}

void TScroller::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    // An absent bar is null as well, so without the null test a broadcast with no sender would
    // match it.
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr != nullptr &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
        scrollDraw();
    } else if (event.what == evMouseWheel) {
        // The wheel turns the bar that goes with its direction.
        const bool vertical = (event.mouse.wheel & (mwUp | mwDown)) != 0;
        TScrollBar* bar = vertical ? vScrollBar : hScrollBar;
        if (bar != nullptr) {
            bar->handleEvent(event);
        }
    }
}

void TScroller::scrollDraw() {
    const TPoint d{hScrollBar != nullptr ? hScrollBar->value : 0,
                   vScrollBar != nullptr ? vScrollBar->value : 0};
    if (d == delta) {
        return;
    }
    // The cursor is relative to the view, so it shifts against the scroll to stay on the same spot
    // of the area: delta.x going from 0 to 3 takes it from column 10 to 7.
    setCursor(cursor.x + delta.x - d.x, cursor.y + delta.y - d.y);
    delta = d;
    if (drawLock != 0) {
        drawFlag = true;
    } else {
        drawView();
    }
}

void TScroller::scrollTo(int x, int y) {
    ++drawLock;
    if (hScrollBar != nullptr) {
        hScrollBar->setValue(x);
    }
    if (vScrollBar != nullptr) {
        vScrollBar->setValue(y);
    }
    --drawLock;
    checkDraw();
}

void TScroller::setLimit(int x, int y) {
    limit = {x, y};
    ++drawLock;
    if (hScrollBar != nullptr) {
        // A limit of 200 in a view 80 wide gives a maximum of 120 and a page of 79, so one column
        // of the old page stays in sight.
        hScrollBar->setParams(hScrollBar->value, 0, x - size.x, size.x - 1, hScrollBar->arStep);
    }
    if (vScrollBar != nullptr) {
        vScrollBar->setParams(vScrollBar->value, 0, y - size.y, size.y - 1, vScrollBar->arStep);
    }
    --drawLock;
    checkDraw();
}

void TScroller::setState(std::uint16_t aState, bool enable) {
    // The base class must store the flags first, because showSBar reads them.
    TView::setState(aState, enable);
    if (aState & (sfActive | sfSelected)) {
        showSBar(hScrollBar);
        showSBar(vScrollBar);
    }
}

void TScroller::shutDown() {
    // The bars are not deleted here; once the pointers are null, the tests in the other methods
    // skip them.
    hScrollBar = nullptr;
    vScrollBar = nullptr;
    TView::shutDown();
}

void TScroller::checkDraw() {
    if (drawLock == 0 && drawFlag) {
        drawFlag = false;
        drawView();
    }
}

void TScroller::showSBar(TScrollBar* bar) {
    if (bar == nullptr) {
        return;
    }
    if (getState(sfActive | sfSelected)) {
        bar->show();
    } else {
        bar->hide();
    }
}
