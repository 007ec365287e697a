/*
 * Shows the status items for a help context and turns clicks and keys into commands. findItems
 * picks the definition by index, and placedItems lays out the items that fit; drawing and hit
 * testing both use that layout, so they agree on the columns. update has to be called for the line
 * to follow the focused view.
 */
#include "tv/status_line.h"

#include "tv/keys.h"

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> aDefs)
    : TView(bounds), defs(std::move(aDefs)) {
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    findItems();
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef aDef)
    : TStatusLine(bounds, std::vector<TStatusDef>{std::move(aDef)}) {}

const TPalette& TStatusLine::getPalette() const {
    static const TPalette palette(std::string_view("\x02\x03\x04\x05\x06\x07", 6));
    return palette;
}

void TStatusLine::findItems() {
    shown_ = -1;
    // The first match wins, so a narrow range has to stand before a wider one that contains it.
    for (std::size_t i = 0; i < defs.size(); ++i) {
        if (defs[i].covers(helpCtx)) {
            shown_ = static_cast<int>(i);
            return;
        }
    }
}

const std::vector<TStatusItem>* TStatusLine::items() const {
    if (shown_ < 0 || static_cast<std::size_t>(shown_) >= defs.size()) {
        return nullptr;
    }
    return &defs[static_cast<std::size_t>(shown_)].items;
}

void TStatusLine::draw() {
    drawSelect(nullptr);
}

void TStatusLine::drawSelect(const TStatusItem* selected) {
    // Two palette entries in one value: the low byte asks for entry 1, the high byte for entry 3,
    // the colour of the highlighted part.
    TAttrPair normal = getColor(0x0301);
    TDrawBuffer b;
    b.moveChar(0, ' ', static_cast<std::uint8_t>(normal & 0xFF), size.x);
    int x = 0;
    for (const Placed& p : placedItems()) {
        bool enabled = commandEnabled(p.item->command);
        // Items are compared by address, so `selected` must point into the definition shown now,
        // as the results of itemAt do.
        TAttrPair color = p.item == selected ? getColor(enabled ? 0x0604 : 0x0505)
                                             : getColor(enabled ? 0x0301 : 0x0202);
        b.moveChar(p.x, ' ', static_cast<std::uint8_t>(color & 0xFF), p.width);
        b.moveCStr(p.x + 1, p.item->text, color);
        x = p.x + p.width;
    }
    std::string text = hint(helpCtx);
    // x is now the first column after the last item. The separator takes two columns, and at least
    // one more must be left for the hint.
    if (!text.empty() && x + 2 < size.x) {
        b.moveStr(x, "\xB3 ", static_cast<std::uint8_t>(normal & 0xFF));
        b.moveStr(x + 2, text, static_cast<std::uint8_t>(normal & 0xFF), size.x - x - 2);
    }
    writeLine(0, 0, size.x, 1, b);
}

std::vector<TStatusLine::Placed> TStatusLine::placedItems() const {
    std::vector<Placed> placed;
    const auto* shown = items();
    if (shown == nullptr) {
        return placed;
    }
    int x = 0;
    for (const auto& item : *shown) {
        if (!item.isVisible()) {
            continue;
        }
        // One blank on each side of the text.
        int w = cstrLen(item.text) + 2;
        // Layout stops at the first item that does not fit, even if a later one is short enough.
        if (x + w > size.x) {
            break;
        }
        placed.push_back({&item, x, w});
        x += w;
    }
    return placed;
}

// Only an item on the line can be clicked: one that did not fit is not there.
const TStatusItem* TStatusLine::itemAt(TPoint where) const {
    if (!mouseInView(where)) {
        return nullptr;
    }
    TPoint local = makeLocal(where);
    for (const Placed& p : placedItems()) {
        if (local.x >= p.x && local.x < p.x + p.width) {
            return p.item;
        }
    }
    return nullptr;
}

void TStatusLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    switch (event.what) {
    case evMouseDown: {
        const TStatusItem* item = nullptr;
        // The body runs before the first wait, so the press highlights its item at once; the
        // highlight then follows the mouse until the button is released.
        do {
            item = itemAt(event.mouse.where);
            drawSelect(item);
        } while (mouseEvent(event, evMouseMove | evMouseAuto));
        // The place of the release decides: letting go outside every item gives null and no
        // command.
        item = itemAt(event.mouse.where);
        drawSelect(nullptr);
        clearEvent(event);
        if (item != nullptr && commandEnabled(item->command)) {
            putCommand(item->command);
        }
        break;
    }
    case evKeyDown: {
        const auto* shown = items();
        if (shown == nullptr) {
            break;
        }
        // This walks all items of the definition, so the keys of hidden items and of those that
        // did not fit work too.
        for (const auto& item : *shown) {
            if (item.keyCode != kbNoKey && item.keyCode == event.keyDown.keyCode &&
                commandEnabled(item.command)) {
                // The event is rewritten in place instead of cleared, so its dispatcher carries on
                // with a command.
                event.what = evCommand;
                event.message.command = item.command;
                event.message.infoPtr = nullptr;
                return;
            }
        }
        break;
    }
    case evBroadcast:
        if (event.message.command == cmCommandSetChanged) {
            // Enabled and disabled items differ in colour, so a changed command set needs a
            // redraw.
            drawView();
        }
        break;
    default:
        break;
    }
}

std::string TStatusLine::hint(std::uint16_t) {
    return {};
}

void TStatusLine::update() {
    TView* top = topView();
    std::uint16_t h = top != nullptr ? top->getHelpCtx() : hcNoContext;
    // While no definition is shown the search is repeated on each call, so one added to defs later
    // is found.
    if (h != helpCtx || items() == nullptr) {
        helpCtx = h;
        findItems();
        drawView();
    }
}
