/*
 * Gives a window the behaviour of a dialog: a fixed size, its own colours and the keys and
 * commands that end it. TWindow::handleEvent() runs first, so Esc and Enter act here only when
 * they were not used up before. Both are turned into new events, and the cmCancel from Esc ends a
 * modal run when it comes back as a command.
 */
#include "tv/dialog.h"

#include "tv/keys.h"

#include <algorithm>
#include <climits>
#include <string>

TDialog::TDialog(const TRect& bounds, std::string_view aTitle)
    : TWindow(bounds, std::string(aTitle), wnNoNumber) {
    growMode = 0;
    flags = wfMove | wfClose;
}

void TDialog::calcBounds(TRect& bounds) {
    bounds = referenceBounds();
    if (owner == nullptr) {
        return;
    }
    TPoint room = owner->size;
    TPoint p = bounds.a;
    // With an owner 80 wide, a dialog 30 wide at x 60 gets 50 from min, so its right edge just
    // fits. One 100 wide gets at most -20 from min, and max then pins it to column 0.
    p.x = std::max(0, std::min(p.x, room.x - bounds.width()));
    p.y = std::max(0, std::min(p.y, room.y - bounds.height()));
    bounds.move(p.x - bounds.a.x, p.y - bounds.a.y);
}

// A dialog larger than its owner is cut off, never squeezed.
void TDialog::sizeLimits(TPoint& min, TPoint& max) {
    TWindow::sizeLimits(min, max);
    max = {INT_MAX, INT_MAX};
}

const TPalette& TDialog::grayDialogPalette() {
    static const TPalette palette = [] {
        std::string entries;
        for (int i = 0x20; i <= 0x3F; ++i) {
            entries += static_cast<char>(i);
        }
        return TPalette(entries);
    }();
    return palette;
}

const TPalette& TDialog::getPalette() const {
    return grayDialogPalette();
}

void TDialog::handleEvent(TEvent& event) {
    TWindow::handleEvent(event);
    switch (event.what) {
    case evKeyDown:
        if (event.keyDown.keyCode == kbEsc) {
            putCommand(cmCancel);
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbEnter) {
            TEvent press;
            press.what = evBroadcast;
            press.message.command = cmDefault;
            putEvent(press);
            clearEvent(event);
        }
        break;
    case evCommand:
        switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            endModalWith(event);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

bool TDialog::valid(std::uint16_t command) {
    // Cancel bypasses the base check, so contents that fail it cannot keep the dialog open.
    return command == cmCancel || TWindow::valid(command);
}

void TDialog::endModalWith(TEvent& event) {
    if (state & sfModal) {
        endModal(event.message.command);
        clearEvent(event);
    }
}
