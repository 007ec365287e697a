/*
 * Draws a one-line caption and moves the focus to its linked view; the lit colour is kept up to
 * date by focus broadcasts, not worked out while drawing.
 */
#include "tv/label.h"

#include "tv/group.h"
#include "tv/hot_letter.h"
#include "tv/keys.h"

namespace {

// Colours: 1 normal, 2 lit, 3 hot letter, 4 hot letter while lit.
const TPalette labelPalette("\x07\x08\x09\x09");

} // namespace

TLabel::TLabel(const TRect& bounds, std::string_view aText, TView* aLink)
    : TStaticText(bounds, aText), link(aLink) {
    // Keys go to the focused view, so the label asks to see them before and after it.
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

void TLabel::draw() {
    const TAttrPair color = light ? getColor(0x0402) : getColor(0x0301);
    TDrawBuffer b;
    b.moveChar(0, ' ', static_cast<std::uint8_t>(color), size.x);
    b.moveCStr(1, text, color);
    writeLine(0, 0, size.x, 1, b);
}

const TPalette& TLabel::getPalette() const {
    return labelPalette;
}

// The event is used up even if the link is null, disabled or not selectable.
void TLabel::focusLink(TEvent& event) {
    if (link != nullptr && (link->options & ofSelectable) && !(link->state & sfDisabled)) {
        link->focus();
    }
    clearEvent(event);
}

void TLabel::handleEvent(TEvent& event) {
    TStaticText::handleEvent(event);
    if (event.what == evMouseDown) {
        focusLink(event);
    } else if (event.what == evKeyDown) {
        if (picksHotLetter(event, hotLetter(text), owner)) {
            focusLink(event);
        }
    } else if (event.what == evBroadcast && link != nullptr &&
               (event.message.command == cmReceivedFocus ||
                event.message.command == cmReleasedFocus)) {
        // The broadcast may be about another view, so the link's own state is asked.
        light = (link->state & sfFocused) != 0;
        drawView();
    }
}

void TLabel::shutDown() {
    link = nullptr;
    TStaticText::shutDown();
}
