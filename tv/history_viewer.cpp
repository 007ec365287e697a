/*
 * Shows one list of the shared store by index and turns keys and clicks into the result of the
 * modal popup. The length and the horizontal scroll range are taken once, in the constructor,
 * while texts are fetched from the store when needed, so the indexes hold only while the store
 * stays unchanged.
 */
#include "tv/history_viewer.h"

#include "tv/cell_text.h"
#include "tv/history_store.h"
#include "tv/keys.h"
#include "tv/scroll_bar.h"

#include <algorithm>

namespace {

// Colours: 1 active, 2 inactive, 3 focused, 4 selected, 5 divider.
const TPalette historyViewerPalette("\x06\x06\x07\x06\x06");

} // namespace

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar,
                               TScrollBar* aVScrollBar, std::uint8_t aHistoryId)
    : TListViewer(bounds, 1, aHScrollBar, aVScrollBar), historyId(aHistoryId) {
    setRange(THistoryStore::shared().count(historyId));
    // Entry 0 is the text just taken from the line; the one before it is the likely choice.
    if (range > 1) {
        focusItem(1);
    }
    if (hScrollBar != nullptr) {
        // With a longest text of 30 cells in a view 20 wide the range ends at 13; with one of 10
        // cells it ends at 0.
        hScrollBar->setRange(0, std::max(0, historyWidth() - size.x + 3));
    }
}

const TPalette& THistoryViewer::getPalette() const {
    return historyViewerPalette;
}

void THistoryViewer::getText(char* dest, int item, std::size_t capacity) {
    copyItemText(dest, THistoryStore::shared().at(historyId, item), capacity);
}

void THistoryViewer::handleEvent(TEvent& event) {
    const bool chosen = (event.what == evMouseDown && (event.mouse.eventFlags & meDoubleClick)) ||
                        (event.what == evKeyDown && event.keyDown.keyCode == kbEnter);
    const bool cancelled = (event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
                           (event.what == evCommand && event.message.command == cmCancel);
    // Enter or a double click on an empty list has no entry to give back, so it falls through to
    // the cancel branch.
    if (chosen && range > 0) {
        endModal(cmOK);
        clearEvent(event);
    } else if (chosen || cancelled) {
        endModal(cmCancel);
        clearEvent(event);
    } else {
        TListViewer::handleEvent(event);
    }
}

int THistoryViewer::historyWidth() const {
    int width = 0;
    const THistoryStore& store = THistoryStore::shared();
    for (int i = 0, n = store.count(historyId); i < n; ++i) {
        width = std::max(width, cellWidth(store.at(historyId, i)));
    }
    return width;
}
