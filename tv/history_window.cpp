/*
 * Builds a framed popup in which two scroll bars serve one list, and ends it on a click outside.
 * After the modal run, getSelection turns the list's focused index into text.
 */
#include "tv/history_window.h"

#include "tv/history_store.h"
#include "tv/history_viewer.h"
#include "tv/scroll_bar.h"

namespace {

// Colours: 1-2 frame, 3 frame icons, 4-5 scroll bar, 6 list, 7 focused entry.
const TPalette historyWindowPalette("\x13\x13\x15\x18\x19\x13\x14");

} // namespace

THistoryWindow::THistoryWindow(const TRect& bounds, std::uint8_t historyId)
    : TWindow(bounds, std::string(), wnNoNumber) {
    flags = wfClose;
    TRect r = getExtent();
    r.grow(-1, -1);
    // The bars come before the viewer because its constructor takes pointers to them and sets the
    // horizontal range.
    TScrollBar* h = standardScrollBar(*this, sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = standardScrollBar(*this, sbVertical | sbHandleKeyboard);
    viewer = insert(std::make_unique<THistoryViewer>(r, h, v, historyId));
}

const TPalette& THistoryWindow::getPalette() const {
    return historyWindowPalette;
}

void THistoryWindow::handleEvent(TEvent& event) {
    if (event.what == evMouseDown && !mouseInView(event.mouse.where)) {
        endModal(cmCancel);
        clearEvent(event);
        return;
    }
    TWindow::handleEvent(event);
}

std::string THistoryWindow::getSelection() {
    if (viewer == nullptr) {
        return {};
    }
    // Copied, so the result outlives later changes to the store.
    return std::string(THistoryStore::shared().at(viewer->historyId, viewer->focused));
}
