/*
 * Shows the help's lines in a scrolling window. The constructor hands the lines to a scroller tied
 * to two scroll bars, boundsOn() works out the place, and handleEvent() ends the modal run.
 */
#include "app/help_window.h"

#include "tv/keys.h"
#include "tv/line_scroller.h"
#include "tv/scroll_bar.h"

#include <algorithm>

namespace {

constexpr int widest = 78;

} // namespace

THelpWindow::THelpWindow(const TRect& bounds, std::vector<std::string> lines)
    : TWindow(bounds, "Help", wnNoNumber) {
    palette = wpCyanWindow;
    TScrollBar* vBar = standardScrollBar(*this, sbVertical | sbHandleKeyboard);
    TScrollBar* hBar = standardScrollBar(*this, sbHorizontal | sbHandleKeyboard);
    TRect inside = getExtent();
    // Leaves the frame, where the scroll bars sit, uncovered.
    inside.grow(-1, -1);
    text = insert(std::make_unique<TLineScroller>(inside, hBar, vBar, std::move(lines)));
}

TRect THelpWindow::boundsOn(const TRect& desktop) {
    TRect r = desktop;
    const int width = std::min(widest, r.width());
    // On 100 columns the window spans 11 to 89; a desktop narrower than 78 is filled.
    r.a.x += (r.width() - width) / 2;
    r.b.x = r.a.x + width;
    return r;
}

void THelpWindow::handleEvent(TEvent& event) {
    // The base class goes first; an event it has cleared matches neither test below.
    TWindow::handleEvent(event);
    const bool escape = event.what == evKeyDown && event.keyDown.keyCode == kbEsc;
    const bool cancel = event.what == evCommand && event.message.command == cmCancel;
    if ((escape || cancel) && (state & sfModal) != 0) {
        endModal(cmCancel);
        clearEvent(event);
    }
}

void THelpWindow::shutDown() {
    // Cleared first, since the base class destroys the subview.
    text = nullptr;
    TWindow::shutDown();
}
