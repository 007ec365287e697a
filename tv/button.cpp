/*
 * Draws a shadowed button and turns clicks, keys and broadcasts into press(), which sends the
 * command. Drawing goes through drawState(), which picks the colours from the state flags and
 * amDefault. The default role is passed on by broadcasts: a button without bfDefault grabs it on
 * gaining the focus and releases it on losing the focus, and the bfDefault button answers by
 * switching its own amDefault.
 */
#include "tv/button.h"

#include "tv/group.h"
#include "tv/hot_letter.h"
#include "tv/keys.h"

#include <algorithm>

namespace {

// Colours: 1 normal, 2 default, 3 selected, 4 disabled, 5-7 their hot letters, 8 shadow.
const TPalette buttonPalette("\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F");

constexpr char glyphShadowTop = '\xDC';
constexpr char glyphShadowSide = '\xDB';
constexpr char glyphShadowBottom = '\xDF';

} // namespace

TButton::TButton(const TRect& bounds, std::string_view aTitle, std::uint16_t aCommand,
                 std::uint8_t aFlags)
    : TView(bounds), title(aTitle), command(aCommand), flags(aFlags),
      amDefault((aFlags & bfDefault) != 0) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    // The command may already be disabled when the button is built; later changes arrive as
    // cmCommandSetChanged.
    if (!commandEnabled(aCommand)) {
        state |= sfDisabled;
    }
}

void TButton::draw() {
    drawState(false);
}

// Centres the title by its shown cells, since cstrLen() leaves out the ~ marks: "~O~K" in a width
// of 10 starts 4 cells in. A centred title wider than the face starts at its left edge.
void TButton::drawTitle(TDrawBuffer& b, int left, int width, TAttrPair colors) {
    const int length = cstrLen(title);
    const int start = (flags & bfLeftJust) ? 1 : std::max(0, (width - length) / 2);
    b.moveCStr(left + start, title, colors);
}

void TButton::drawState(bool down) {
    TAttrPair face;
    // Each pair holds the palette index of the plain letters in the low byte and of the hot letter
    // in the high one. Disabled wins over selected and default, and uses entry 4 for both.
    if (state & sfDisabled) {
        face = getColor(0x0404);
    } else if (getState(sfActive) && getState(sfSelected)) {
        face = getColor(0x0703);
    } else if (amDefault) {
        face = getColor(0x0602);
    } else {
        face = getColor(0x0501);
    }
    const auto shadow = static_cast<std::uint8_t>(getColor(8));
    const auto faceAttr = static_cast<std::uint8_t>(face);
    const int s = size.x - 1;
    // A height of 2 or 3 puts the title in row 0, a height of 4 in row 1; the last row is kept for
    // the shadow.
    const int titleRow = size.y / 2 - 1;
    TDrawBuffer b;
    for (int y = 0; y <= size.y - 2; ++y) {
        b.moveChar(0, ' ', shadow, size.x);
        // The face covers columns 1 to s-1; pressed, it moves one column right.
        const int left = down ? 2 : 1;
        // With a width of 12, s is 11 and the face is 10 cells wide: columns 1 to 10, or 2 to 11
        // when pressed, where it covers the shadow's column.
        b.moveChar(left, ' ', faceAttr, s - 1);
        if (!down) {
            b.moveChar(s, y == 0 ? glyphShadowTop : glyphShadowSide, shadow, 1);
        }
        if (y == titleRow) {
            drawTitle(b, left, s - 1, face);
        }
        writeLine(0, y, size.x, 1, b);
    }
    b.moveChar(0, ' ', shadow, size.x);
    if (!down) {
        b.moveChar(2, glyphShadowBottom, shadow, std::max(0, s - 1));
    }
    writeLine(0, size.y - 1, size.x, 1, b);
}

const TPalette& TButton::getPalette() const {
    return buttonPalette;
}

bool TButton::takesKey(const TEvent& event) const {
    if (picksHotLetter(event, hotLetter(title), owner)) {
        return true;
    }
    // A key whose code differs from its character is not taken as a plain Space.
    const bool plain =
        event.keyDown.charCode != 0 && event.keyDown.keyCode == event.keyDown.charCode;
    return (state & sfFocused) && plain && event.keyDown.charCode == ' ';
}

void TButton::handleEvent(TEvent& event) {
    if (event.what == evMouseDown && !(flags & bfGrabFocus) && !(state & sfDisabled)) {
        // A click presses the button without taking the focus from the control that has it.
        trackMouse(event);
        clearEvent(event);
        return;
    }
    TView::handleEvent(event);
    switch (event.what) {
    case evMouseDown:
        if (!(state & sfDisabled)) {
            trackMouse(event);
        }
        clearEvent(event);
        break;
    case evKeyDown:
        if (takesKey(event)) {
            if (!(state & sfDisabled)) {
                press();
            }
            clearEvent(event);
        }
        break;
    case evBroadcast:
        switch (event.message.command) {
        case cmDefault:
            if (amDefault && !(state & sfDisabled)) {
                press();
                clearEvent(event);
            }
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            // A button that sends these through makeDefault() lacks bfDefault, so it skips its own
            // broadcast.
            if (flags & bfDefault) {
                amDefault = event.message.command == cmReleaseDefault;
                drawView();
            }
            break;
        case cmCommandSetChanged:
            // Equal values mean the flag is out of date, for example an enabled command (true)
            // with sfDisabled still set (true).
            if (commandEnabled(command) == ((state & sfDisabled) != 0)) {
                setState(sfDisabled, !commandEnabled(command));
                drawView();
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// Looks pressed while the held pointer is over the face; fires when released there.
void TButton::trackMouse(TEvent& event) {
    // The rightmost column and the bottom row are shadow and do not count as the face.
    TRect face = getExtent();
    face.b.x -= 1;
    face.b.y -= 1;
    bool down = false;
    do {
        const bool over = face.contains(makeLocal(event.mouse.where));
        if (over != down) {
            down = over;
            drawState(down);
        }
    } while (mouseEvent(event, evMouseMove));
    down = down && face.contains(makeLocal(event.mouse.where));
    if (down) {
        press();
        drawState(false);
    }
}

void TButton::makeDefault(bool enable) {
    if (flags & bfDefault) {
        return;
    }
    message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault = enable;
    drawView();
}

void TButton::press() {
    message(owner, evBroadcast, cmRecordHistory, nullptr);
    if (flags & bfBroadcast) {
        message(owner, evBroadcast, command, this);
    } else {
        putCommand(command, this);
    }
}

void TButton::setState(std::uint16_t aState, bool enable) {
    // The base class goes first so that the redraw below sees the new flags.
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive)) {
        drawView();
    }
    if (aState & sfFocused) {
        makeDefault(enable);
    }
}
