/*
 * Paints the border of a window and turns mouse presses on it into commands and drags. draw picks
 * colours and line style from the state flags and builds each row in one buffer, while drawTop and
 * drawBottom fill in the edge rows from the owning window's title, number and flags. handleEvent
 * tests the same columns in which the icons are drawn, so the two must change together. A frame
 * whose owner is not a TWindow shows a bare border and acts on no press.
 */
#include "tv/frame.h"

#include "tv/cell_text.h"
#include "tv/window.h"

#include <algorithm>
#include <string>

namespace {

struct Lines {
    char topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
constexpr Lines doubleLines{'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC'};
constexpr Lines singleLines{'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9'};

constexpr char closeGlyph = '\xFE';
constexpr char zoomGlyph = '\x18';
constexpr char unzoomGlyph = '\x12';

} // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

// draw reaches the entries as getColor(1) to getColor(5). The explicit length has to grow with the
// string, or an added entry is cut off.
const TPalette& TFrame::getPalette() const {
    // passive frame, passive title, active frame, active title, icons
    static const TPalette palette(std::string_view("\x01\x01\x02\x02\x03", 5));
    return palette;
}

void TFrame::draw() {
    bool dragging = (state & sfDragging) != 0;
    bool active = (state & sfActive) != 0;
    std::uint8_t iconAttr = static_cast<std::uint8_t>(getColor(5));
    std::uint8_t frameAttr;
    std::uint8_t titleAttr;
    // Tested before sfActive, so an active window that is being dragged appears wholly in the icon
    // colour, with single lines and no icons.
    if (dragging) {
        frameAttr = iconAttr;
        titleAttr = iconAttr;
    } else if (active) {
        frameAttr = static_cast<std::uint8_t>(getColor(3));
        titleAttr = static_cast<std::uint8_t>(getColor(4));
    } else {
        frameAttr = static_cast<std::uint8_t>(getColor(1));
        titleAttr = static_cast<std::uint8_t>(getColor(2));
    }
    bool full = active && !dragging;
    const Lines& l = full ? doubleLines : singleLines;
    TDrawBuffer b;
    drawTop(b, frameAttr, titleAttr, iconAttr, full);
    writeLine(0, 0, size.x, 1, b);
    // One buffer line serves all the middle rows. A frame of two rows has none and a frame of one
    // row is only the top edge, so writeLine gets no row count below 1.
    if (size.y > 2) {
        b.moveChar(0, ' ', frameAttr, size.x);
        b.putChar(0, l.vertical);
        b.putChar(size.x - 1, l.vertical);
        writeLine(0, 1, size.x, size.y - 2, b);
    }
    if (size.y > 1) {
        drawBottom(b, frameAttr, iconAttr, full);
        writeLine(0, size.y - 1, size.x, 1, b);
    }
}

void TFrame::drawTop(TDrawBuffer& b, std::uint8_t frameAttr, std::uint8_t titleAttr,
                     std::uint8_t iconAttr, bool full) {
    const Lines& l = full ? doubleLines : singleLines;
    b.moveChar(0, l.horizontal, frameAttr, size.x);
    b.putChar(0, l.topLeft);
    b.putChar(size.x - 1, l.topRight);
    auto* window = dynamic_cast<TWindow*>(owner);
    if (window == nullptr) {
        return;
    }
    const bool numbered = window->number > 0 && window->number < 10;
    // The place depends on wfZoom alone and not on full, so the number stays put when the window
    // turns inactive and its icons vanish.
    const int numberX = (window->flags & wfZoom) ? size.x - 7 : size.x - 3;
    int titleRoom = size.x - 10;
    // In a window 40 wide with a zoom icon numberX is 33, so titleRoom becomes min(30, 66 - 40 -
    // 1) = 25. With its blanks the title takes 27 cells from column 6 to 32, just left of the
    // number.
    if (numbered) {
        // The centred title with its blanks ends before the number: its (size.x + cells) / 2
        // stays at most numberX.
        titleRoom = std::min(titleRoom, 2 * numberX - size.x - 1);
    }
    if (titleRoom > 0) {
        std::string_view t = window->getTitle(titleRoom);
        // Cut by cells, not bytes, so the title keeps to titleRoom whatever length getTitle
        // returns.
        t = t.substr(0, bytesFittingCells(t, titleRoom));
        if (!t.empty()) {
            std::string shown = " " + std::string(t) + " ";
            int x = (size.x - cellWidth(shown)) / 2;
            b.moveStr(x, shown, titleAttr);
        }
    }
    if (numbered && numberX > 0) {
        b.moveChar(numberX, static_cast<char>('0' + window->number), frameAttr, 1);
    }
    if (!full) {
        return;
    }
    // Icons are drawn after the title: at its greatest width they overwrite only its outer blanks,
    // in columns 4 and size.x - 5. The width tests keep them within the row and, at 10 cells, side
    // by side in columns 2 to 4 and 5 to 7.
    if ((window->flags & wfClose) && size.x >= 5) {
        b.moveStr(2, "[ ]", frameAttr);
        b.moveChar(3, closeGlyph, iconAttr, 1);
    }
    if ((window->flags & wfZoom) && size.x >= 10) {
        b.moveStr(size.x - 5, "[ ]", frameAttr);
        b.moveChar(size.x - 4, window->isZoomed() ? unzoomGlyph : zoomGlyph, iconAttr, 1);
    }
}

void TFrame::drawBottom(TDrawBuffer& b, std::uint8_t frameAttr, std::uint8_t iconAttr, bool full) {
    const Lines& l = full ? doubleLines : singleLines;
    b.moveChar(0, l.horizontal, frameAttr, size.x);
    b.putChar(0, l.bottomLeft);
    b.putChar(size.x - 1, l.bottomRight);
    auto* window = dynamic_cast<TWindow*>(owner);
    // The last two cells get single lines in the icon colour to mark the spot where handleEvent
    // accepts a resize.
    if (full && window != nullptr && (window->flags & wfGrow) && size.x >= 2) {
        b.moveChar(size.x - 2, singleLines.horizontal, iconAttr, 1);
        b.moveChar(size.x - 1, singleLines.bottomRight, iconAttr, 1);
    }
}

bool TFrame::trackIcon(TEvent& event, int fromX, int toX) {
    auto onIcon = [&](const TEvent& e) {
        TPoint p = makeLocal(e.mouse.where);
        return p.y == 0 && p.x >= fromX && p.x <= toX;
    };
    bool inside = onIcon(event);
    // The position is judged anew for each event, so leaving the icon and coming back before the
    // release still counts as a hit.
    while (mouseEvent(event, evMouseMove | evMouseAuto)) {
        inside = onIcon(event);
    }
    return inside && onIcon(event);
}

void TFrame::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    auto* window = dynamic_cast<TWindow*>(owner);
    if (event.what != evMouseDown || window == nullptr || (state & sfActive) == 0) {
        return;
    }
    TPoint p = makeLocal(event.mouse.where);
    if (p.y == 0) {
        if ((window->flags & wfClose) && p.x >= 2 && p.x <= 4) {
            if (trackIcon(event, 2, 4)) {
                putCommand(cmClose, window);
            }
            clearEvent(event);
            return;
        }
        bool onZoom = (window->flags & wfZoom) && p.x >= size.x - 5 && p.x <= size.x - 3;
        bool doubleClick = (event.mouse.eventFlags & meDoubleClick) != 0;
        if ((window->flags & wfZoom) && (onZoom || doubleClick)) {
            // A double click elsewhere on the top row zooms at once, but a press on the icon must
            // also be released there.
            if (!onZoom || trackIcon(event, size.x - 5, size.x - 3)) {
                putCommand(cmZoom, window);
            }
            clearEvent(event);
            return;
        }
        if (window->flags & wfMove) {
            window->dragWindow(event, dmDragMove);
        }
        // Cleared even without wfMove, so no press on the top row of an active window goes
        // further.
        clearEvent(event);
        return;
    }
    if (p.y == size.y - 1 && p.x >= size.x - 2 && (window->flags & wfGrow)) {
        window->dragWindow(event, dmDragGrow);
        clearEvent(event);
    }
}

void TFrame::setState(std::uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    // These are the two flags draw looks at; TGroup::setState hands both down to the frame when
    // its window changes.
    if (aState & (sfActive | sfDragging)) {
        drawView();
    }
}
