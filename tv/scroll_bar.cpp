/*
 * Holds a value within a range and lets the mouse, the wheel and the keys move it. The arithmetic
 * is left to a TScrollRange, which range() fills afresh from the fields. Changes come together in
 * setParams, which stores the corrected numbers, redraws and tells the owner with
 * cmScrollBarChanged. Before user input moves the value, cmScrollBarClicked goes to the owner.
 */
#include "tv/scroll_bar.h"

#include "tv/group.h"
#include "tv/keys.h"
#include "tv/platform/cp437.h"
#include "tv/window.h"

#include <algorithm>
#include <array>

namespace {

constexpr char glyphUp = '\x1E';
constexpr char glyphDown = '\x1F';
constexpr char glyphLeft = '\x11';
constexpr char glyphRight = '\x10';
constexpr char glyphTrack = '\xB1';
constexpr char glyphEmptyTrack = '\xB2';
constexpr char glyphThumb = '\xFE';

// Colours: 1 track, 2 arrows, 3 thumb.
const TPalette scrollBarPalette("\x04\x05\x05");

} // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    // A vertical bar moves with its owner's right edge and grows in height; a horizontal one moves
    // with the bottom edge and grows in width.
    growMode = isVertical() ? static_cast<std::uint8_t>(gfGrowLoX | gfGrowHiX | gfGrowHiY)
                            : static_cast<std::uint8_t>(gfGrowLoY | gfGrowHiX | gfGrowHiY);
    // Wheel events reach the bar only with this bit in its mask.
    eventMask |= evMouseWheel;
}

TScrollRange TScrollBar::range() const {
    TScrollRange r;
    r.value = value;
    r.minValue = minVal;
    r.maxValue = maxVal;
    r.pageStep = pgStep;
    r.arrowStep = arStep;
    return r;
}

void TScrollBar::draw() {
    drawWithThumbAt(range().thumbPosition(length()));
}

// The ends are tested first, so the thumb cannot hide an arrow: with length 10 the arrows are at 0
// and 9 and the track is 1 to 8. A negative thumb means there is none, and the track gets its
// other glyph.
TScreenCell TScrollBar::cellFor(int position, int thumb) {
    const int len = length();
    auto cell = [this](char glyph, std::uint16_t color) {
        // Where char is signed '\xFE' is -2; the cast makes it code 254 again.
        return TScreenCell{Cp437::codePoint(static_cast<std::uint8_t>(glyph)),
                           static_cast<std::uint8_t>(getColor(color))};
    };
    if (position == 0) {
        return cell(isVertical() ? glyphUp : glyphLeft, 2);
    }
    if (position == len - 1) {
        return cell(isVertical() ? glyphDown : glyphRight, 2);
    }
    if (position == thumb) {
        return cell(glyphThumb, 3);
    }
    return cell(thumb < 0 ? glyphEmptyTrack : glyphTrack, 1);
}

// A vertical bar is written cell by cell, so its height is not bounded by a draw buffer.
void TScrollBar::drawWithThumbAt(int thumb) {
    const int len = length();
    if (isVertical()) {
        for (int y = 0; y < len; ++y) {
            const TScreenCell cell = cellFor(y, thumb);
            writeBuf(0, y, 1, 1, &cell);
        }
        return;
    }
    // A horizontal bar goes through one draw buffer and is cut to what that holds.
    const int shown = std::min(len, TDrawBuffer::maxViewWidth);
    TDrawBuffer b;
    for (int x = 0; x < shown; ++x) {
        b[x] = cellFor(x, thumb);
    }
    writeLine(0, 0, shown, 1, b);
}

const TPalette& TScrollBar::getPalette() const {
    return scrollBarPalette;
}

void TScrollBar::scrollDraw() {
    // The bar sends itself along, so an owner with two bars can tell which one changed.
    message(owner, evBroadcast, cmScrollBarChanged, this);
}

int TScrollBar::scrollStep(TScrollPart part) {
    return range().stepFor(part);
}

// The fields are stored before anything is sent, so a receiver reads the new numbers. A new range
// with the same value redraws, as the thumb may move, but sends nothing; new steps alone do
// neither.
void TScrollBar::setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    TScrollRange r = range();
    const TScrollRange before = r;
    const bool valueChanged = r.set(aValue, aMin, aMax, aPgStep, aArStep);
    value = r.value;
    minVal = r.minValue;
    maxVal = r.maxValue;
    pgStep = r.pageStep;
    arStep = r.arrowStep;
    if (valueChanged || before.minValue != minVal || before.maxValue != maxVal) {
        drawView();
    }
    if (valueChanged) {
        scrollDraw();
    }
}

void TScrollBar::setRange(int aMin, int aMax) {
    setParams(value, aMin, aMax, pgStep, arStep);
}

void TScrollBar::setStep(int aPgStep, int aArStep) {
    setParams(value, minVal, maxVal, aPgStep, aArStep);
}

void TScrollBar::setValue(int aValue) {
    setParams(aValue, minVal, maxVal, pgStep, arStep);
}

void TScrollBar::clicked() {
    message(owner, evBroadcast, cmScrollBarClicked, this);
}

void TScrollBar::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    switch (event.what) {
    case evMouseDown: {
        clicked();
        const TScrollPart part = range().partAt(positionOf(makeLocal(event.mouse.where)), length());
        if (part == TScrollPart::thumb) {
            trackThumb(event);
        } else {
            repeatStep(event, part);
        }
        clearEvent(event);
        break;
    }
    case evMouseWheel: {
        // Only the wheel direction along the bar counts; an event across it is not cleared and
        // stays free for others.
        const bool back = (event.mouse.wheel & (isVertical() ? mwUp : mwLeft)) != 0;
        const bool forward = (event.mouse.wheel & (isVertical() ? mwDown : mwRight)) != 0;
        if (back || forward) {
            clicked();
            // A notch is three arrow steps: from 10 with arStep 1 back to 7. The sum is made in 64
            // bits, so near the limits of int it is clamped and does not overflow.
            setValue(range().clamped(static_cast<std::int64_t>(value) +
                                     (back ? -3 : 3) * static_cast<std::int64_t>(arStep)));
            clearEvent(event);
        }
        break;
    }
    case evKeyDown:
        if ((state & sfVisible) && handleKey(event)) {
            clearEvent(event);
        }
        break;
    default:
        break;
    }
}

// Arrows and track step once at once, then again on every repeat while the pointer stays on
// the same part (for the track: on the same side of the thumb).
void TScrollBar::repeatStep(TEvent& event, TScrollPart part) {
    // The press itself makes the first step. The part is worked out anew each time, so paging
    // stops when the thumb arrives under the pointer. A move alone does not step, or the speed
    // would depend on the hand.
    do {
        const TPoint local = makeLocal(event.mouse.where);
        const bool onBar = getExtent().contains(local);
        if (event.what != evMouseMove && onBar &&
            range().partAt(positionOf(local), length()) == part) {
            setValue(range().clamped(static_cast<std::int64_t>(value) + scrollStep(part)));
        }
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
}

// The thumb follows the pointer while it stays within a cell of the bar, on every side; the
// value is set on release, and a release farther away puts the thumb back. A thumb released
// on the cell it started from keeps the value: the cell stands for a span of values (on a bar
// with one track cell, for all of them).
void TScrollBar::trackThumb(TEvent& event) {
    TRect near = getExtent();
    near.grow(1, 1);
    const int original = range().thumbPosition(length());
    int thumb = original;
    bool inside = true;
    do {
        const TPoint local = makeLocal(event.mouse.where);
        inside = near.contains(local) || event.what == evMouseDown;
        // The thumb keeps off the arrows: 1 to 8 with length 10. The inner max holds the upper
        // bound at 1 on very short bars, since std::clamp needs bounds in order.
        thumb = inside ? std::clamp(positionOf(local), 1, std::max(1, length() - 2)) : original;
        drawWithThumbAt(thumb);
    } while (mouseEvent(event, evMouseMove));
    // The event is now the one that ended the loop, so this is where the button was released.
    const TPoint local = makeLocal(event.mouse.where);
    if (near.contains(local) && thumb != original) {
        setValue(range().valueAtPosition(thumb, length()));
    }
    // Draws from the stored value again, which also removes a dragged thumb when the value was not
    // set.
    drawView();
}

// A key of the bar's own direction counts as used even when the value is already at its limit and
// stays.
bool TScrollBar::handleKey(const TEvent& event) {
    // In order: arrow back, arrow forward, page back, page forward, start, end.
    using KeyRow = std::array<std::uint16_t, 6>;
    static constexpr KeyRow verticalKeys = {kbUp, kbDown, kbPgUp, kbPgDn, kbCtrlPgUp, kbCtrlPgDn};
    static constexpr KeyRow horizontalKeys = {kbLeft,      kbRight, kbCtrlLeft,
                                              kbCtrlRight, kbHome,  kbEnd};
    const KeyRow& keys = isVertical() ? verticalKeys : horizontalKeys;
    const auto at = std::find(keys.begin(), keys.end(), event.keyDown.keyCode);
    if (at == keys.end()) {
        return false;
    }
    const std::int64_t v = value;
    // Same order as the key rows, because the index found there picks the target; a change to one
    // needs the same change to the other.
    const std::int64_t targets[] = {v - arStep, v + arStep, v - pgStep, v + pgStep, minVal, maxVal};
    clicked();
    setValue(range().clamped(targets[at - keys.begin()]));
    return true;
}

// The window owns the bar and the result is only for use. With sbHandleKeyboard the bar is offered
// keys after the focused view has had them.
TScrollBar* standardScrollBar(TWindow& window, std::uint16_t aOptions) {
    auto bar = std::make_unique<TScrollBar>(window.standardScrollBarBounds(aOptions & sbVertical));
    if (aOptions & sbHandleKeyboard) {
        bar->options |= ofPostProcess;
    }
    return window.insert(std::move(bar));
}
