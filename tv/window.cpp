/*
 * Gives a group of views the behaviour of a desktop window: framed, dragged, zoomed, closed and
 * selected by number. Events go to the group first, and only what is left over is treated here as
 * a window command, a Tab key or a selection broadcast. The flags decide both which commands the
 * window obeys and which it enables in the command set shared by all views when its selection
 * changes. Zooming keeps the earlier bounds together with the owner's size, so that a second zoom
 * can restore them.
 */
#include "tv/window.h"

#include "tv/frame.h"

#include "tv/keys.h"

#include <cstdint>

TWindow::TWindow(const TRect& bounds, std::string aTitle, short aNumber)
    : TGroup(bounds), zoomRect(getBounds()), number(aNumber), title(std::move(aTitle)) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    frame = initFrame(getExtent());
    if (frame != nullptr) {
        insert(frame);
    }
}

TWindow::~TWindow() = default;

TFrame* TWindow::initFrame(TRect bounds) {
    return new TFrame(bounds);
}

// Does nothing if valid refuses cmClose. Otherwise the window is destroyed, so a caller must not
// touch it afterwards.
void TWindow::close() {
    if (valid(cmClose)) {
        frame = nullptr;
        if (owner != nullptr) {
            owner->destroy(this);
        } else {
            delete this;
        }
    }
}

const TPalette& TWindow::getPalette() const {
    static const TPalette blue(std::string_view("\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 8));
    static const TPalette cyan(std::string_view("\x10\x11\x12\x13\x14\x15\x16\x17", 8));
    static const TPalette gray(std::string_view("\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F", 8));
    switch (palette) {
    case wpCyanWindow:
        return cyan;
    case wpGrayWindow:
        return gray;
    default:
        return blue;
    }
}

const std::string& TWindow::getTitle(int) {
    return title;
}

void TWindow::dragWindow(TEvent& event, std::uint8_t mode) {
    if (owner == nullptr) {
        return;
    }
    TRect limits = owner->getExtent();
    TPoint min, max;
    sizeLimits(min, max);
    // The window's own dragMode supplies the limit bits; mode adds whether to move, grow or both.
    dragView(event, static_cast<std::uint8_t>(dragMode | mode), limits, min, max);
    clearEvent(event);
}

void TWindow::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what == evCommand) {
        bool forMe = event.message.infoPtr == nullptr || event.message.infoPtr == this;
        switch (event.message.command) {
        case cmResize:
            if ((flags & (wfMove | wfGrow)) && forMe) {
                dragWindow(event, flags & (wfMove | wfGrow));
            }
            break;
        case cmClose:
            if ((flags & wfClose) && forMe) {
                // Cleared before close, because the window may no longer exist after it.
                clearEvent(event);
                if (state & sfModal) {
                    // A modal window is not destroyed here; it posts cmCancel instead.
                    putCommand(cmCancel);
                } else {
                    close();
                }
            }
            break;
        case cmZoom:
            if ((flags & wfZoom) && forMe) {
                zoom();
                clearEvent(event);
            }
            break;
        default:
            break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab) {
            focusNext(false);
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbShiftTab) {
            focusNext(true);
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum) {
        auto wanted = reinterpret_cast<std::intptr_t>(event.message.infoPtr);
        // The broadcast carries a number in infoPtr, not an address. A null pointer reads as 0,
        // which the wnNoNumber test keeps from selecting unnumbered windows.
        if (wanted == number && number != wnNoNumber && (options & ofSelectable)) {
            select();
            clearEvent(event);
        }
    }
}

void TWindow::setState(std::uint16_t aState, bool enable) {
    TGroup::setState(aState, enable);
    if (aState & sfSelected) {
        // This re-enters setState, but sfActive does not contain the sfSelected bit, so it goes no
        // deeper.
        setState(sfActive, enable);
        enableWindowCommands(enable);
    }
}

void TWindow::enableWindowCommands(bool enable) {
    TCommandSet commands{cmNext, cmPrev};
    if (flags & (wfGrow | wfMove)) {
        commands += cmResize;
    }
    if (flags & wfClose) {
        commands += cmClose;
    }
    if (flags & wfZoom) {
        commands += cmZoom;
    }
    setCmdState(commands, enable);
}

void TWindow::sizeLimits(TPoint& min, TPoint& max) {
    TView::sizeLimits(min, max);
    min = minWinSize;
}

bool TWindow::isZoomed() {
    TPoint min, max;
    sizeLimits(min, max);
    return size == max;
}

void TWindow::zoom() {
    TPoint min, max;
    sizeLimits(min, max);
    if (size != max) {
        zoomRect = getBounds();
        zoomOwnerSize = owner != nullptr ? owner->size : TPoint{};
        TRect r(0, 0, max.x, max.y);
        locate(r);
    } else {
        // The owner may have been resized since: the old bounds follow it as on a resize.
        TRect r = zoomOwnerSize == TPoint{} ? zoomRect : followedBounds(zoomRect, zoomOwnerSize);
        locate(r);
    }
}

void TWindow::shutDown() {
    frame = nullptr;
    TGroup::shutDown();
}

TRect TWindow::standardScrollBarBounds(bool vertical) const {
    if (vertical) {
        // For a 40 by 12 window this gives column 39, rows 1 to 10; the horizontal bar gets row
        // 11, columns 2 to 37.
        return TRect(size.x - 1, 1, size.x, size.y - 1);
    }
    return TRect(2, size.y - 1, size.x - 2, size.y);
}
