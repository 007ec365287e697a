/*
 * Puts a drop-down arrow beside an input line, records the line's text in the shared history store
 * and offers earlier entries in a modal popup. handleEvent decides when to record and when to call
 * openList, which writes the chosen entry back into the line. The link to the line is not owned
 * and is cleared by shutDown.
 */
#include "tv/history.h"

#include "tv/group.h"
#include "tv/history_store.h"
#include "tv/history_window.h"
#include "tv/input_line.h"
#include "tv/keys.h"

#include <memory>

namespace {

// Colours: 1 arrow, 2 sides.
const TPalette historyPalette("\x16\x17");

} // namespace

THistory::THistory(const TRect& bounds, TInputLine* aLink, std::uint8_t aHistoryId)
    : TView(bounds), link(aLink), historyId(aHistoryId) {
    // Lets the down key arrive here after the focused input line has had its turn.
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

void THistory::draw() {
    TDrawBuffer b;
    // The low byte of the colour pair, entry 2, paints the sides; the high byte, entry 1, paints
    // the arrow between the tildes.
    b.moveCStr(0, "\xDE~\x19~\xDD", getColor(0x0102));
    writeLine(0, 0, size.x, size.y, b);
}

const TPalette& THistory::getPalette() const {
    return historyPalette;
}

std::unique_ptr<THistoryWindow> THistory::initHistoryWindow(const TRect& bounds) {
    auto window = std::make_unique<THistoryWindow>(bounds, historyId);
    window->helpCtx = link != nullptr ? link->helpCtx : hcNoContext;
    return window;
}

void THistory::recordHistory(std::string_view text) {
    THistoryStore::shared().add(historyId, text);
}

// The popup covers the line and one column more on each side, from the row above it, eight
// rows tall unless the owner's bottom frame comes first.
void THistory::openList() {
    // If the focus cannot move to the line, no list opens and nothing is recorded.
    if (!link->focus()) {
        return;
    }
    recordHistory(link->text());
    TRect r = link->getBounds();
    r.a.x -= 1;
    r.b.x += 1;
    r.a.y -= 1;
    r.b.y += 7;
    // A line at columns 10 to 29 on row 5 gives columns 9 to 30 and rows 4 to 12, cut to rows 4 to
    // 11 by the last step. In an owner 10 rows high that step leaves rows 4 to 8, keeping its
    // bottom row free.
    r.intersect(owner->getExtent());
    r.b.y -= 1;
    std::unique_ptr<THistoryWindow> window = initHistoryWindow(r);
    if (!window) {
        return;
    }
    // execView gives the window back undestroyed, so its selection can still be read.
    if (owner->execView(window.get()) == cmOK) {
        link->setText(window->getSelection());
        link->selectAll(true);
    }
}

void THistory::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (link == nullptr || owner == nullptr) {
        return;
    }
    const bool downInLine =
        event.what == evKeyDown && event.keyDown.keyCode == kbDown && (link->state & sfFocused);
    if (event.what == evMouseDown || downInLine) {
        openList();
        clearEvent(event);
    } else if (event.what == evBroadcast) {
        const bool lineLeft =
            event.message.command == cmReleasedFocus && event.message.infoPtr == link;
        // The broadcast is not cleared, so other history views can record their lines too.
        if (lineLeft || event.message.command == cmRecordHistory) {
            recordHistory(link->text());
        }
    }
}

void THistory::shutDown() {
    link = nullptr;
    TView::shutDown();
}
