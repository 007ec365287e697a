/*
 * Draws a list in columns that fill from top to bottom and turns keys, mouse and scroll bar
 * broadcasts into moves of the focus. Input handlers work out a target item and hand it to
 * focusItemNum, which clamps it and calls focusItem to scroll, move the vertical bar and redraw.
 * Drawing asks getText for each shown item, so a descendant supplies the text and calls setRange
 * when the number of items changes. The focus, topItem and range are shared by all of this, and
 * setRange brings them back in step after a change of length.
 */
#include "tv/list_viewer.h"

#include "tv/group.h"
#include "tv/keys.h"
#include "tv/scroll_bar.h"

#include <algorithm>
#include <string>

namespace {

// Colours: 1 normal while active, 2 normal while inactive, 3 focused, 4 selected, 5 divider.
const TPalette listViewerPalette("\x1A\x1A\x1B\x1C\x1D");

constexpr char glyphDivider = '\xB3';

} // namespace

// At least one column is kept because the widths and steps are divided by numCols. With one column
// a page step is a row short of the height, so one item stays in view; with several, an arrow step
// moves a whole column.
TListViewer::TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar,
                         TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar),
      numCols(std::max(1, aNumCols)) {
    options |= ofFirstClick | ofSelectable;
    eventMask |= evBroadcast | evMouseWheel;
    if (vScrollBar != nullptr) {
        if (numCols == 1) {
            vScrollBar->setStep(size.y - 1, 1);
        } else {
            vScrollBar->setStep(size.y * numCols, size.y);
        }
    }
    if (hScrollBar != nullptr) {
        hScrollBar->setStep(size.x / numCols, 1);
    }
}

void TListViewer::changeBounds(const TRect& bounds) {
    setBounds(bounds);
    if (hScrollBar != nullptr) {
        hScrollBar->setStep(size.x / numCols, hScrollBar->arStep);
    }
    if (vScrollBar != nullptr) {
        vScrollBar->setStep(numCols == 1 ? size.y - 1 : size.y * numCols, vScrollBar->arStep);
    }
    drawView();
}

// The extra cell puts the last column's divider beyond the right edge. With size.x 20 and two
// columns the width is 11: the dividers fall at cells 10 and 21, and the second is not written.
int TListViewer::columnWidth() const {
    return size.x / numCols + 1;
}

void TListViewer::draw() {
    const bool active = getState(sfSelected | sfActive);
    TDrawBuffer b;
    for (int row = 0; row < size.y; ++row) {
        if (partial_ && row != onlyRows_[0] && row != onlyRows_[1]) {
            continue;
        }
        // Neighbours in a row are size.y items apart. Rows skipped above keep what they already
        // show on screen.
        for (int column = 0; column < numCols; ++column) {
            drawItem(b, topItem + column * size.y + row, column, row, active);
        }
        writeLine(0, row, size.x, 1, b);
    }
}

void TListViewer::drawItem(TDrawBuffer& b, int item, int column, int row, bool active) {
    const int width = columnWidth();
    const int left = column * width;
    std::uint8_t color = static_cast<std::uint8_t>(getColor(active ? 1 : 2));
    // The focus colour wins over the selected one. The test of range keeps item 0 of an empty list
    // from counting as focused.
    if (active && item == focused && range > 0) {
        color = static_cast<std::uint8_t>(getColor(3));
        setCursor(left + 1, row);
    } else if (item < range && isSelected(item)) {
        color = static_cast<std::uint8_t>(getColor(4));
    }
    b.moveChar(left, ' ', color, width);
    if (item < range) {
        // The bar counts the cells scrolled off on the left. A cell takes at most four bytes.
        const int indent = hScrollBar != nullptr ? std::max(0, hScrollBar->value) : 0;
        // For a width of 11 and an indent of 5 this gives 16 * 4 + 1 = 65 bytes, the last for the
        // terminating zero.
        itemText_.resize(static_cast<std::size_t>(width + indent) * 4 + 1);
        // A getText that writes nothing then shows a blank item, not the text of the one drawn
        // before.
        itemText_[0] = '\0';
        getText(itemText_.data(), item, itemText_.size());
        b.moveStr(left + 1, std::string_view(itemText_.c_str()), color, width - 2, indent);
    } else if (item == 0 && range == 0) {
        b.moveStr(left + 1, "<empty>", static_cast<std::uint8_t>(getColor(1)));
    }
    b.moveChar(left + width - 1, glyphDivider, static_cast<std::uint8_t>(getColor(5)), 1);
}

// With topItem 10, five rows and two columns, item 17 is the seventh past the top and lies in row
// 2. The result -1 matches no row in draw.
int TListViewer::rowOf(int item) const {
    const int shown = item - topItem;
    return size.y > 0 && shown >= 0 && shown < size.y * numCols ? shown % size.y : -1;
}

// The item is not checked against the range here; focusItemNum does that. One column scrolls until
// the item is the first or last row, while several scroll by whole columns: with five rows, two
// columns and topItem 0, item 12 gives 12 - 2 - 5 = 5, so it lands in the second column.
void TListViewer::focusItem(int item) {
    const int before = focused;
    const int top = topItem;
    focused = item;
    const int visible = size.y * numCols;
    if (size.y <= 0) {
        // Nothing is shown, so there is nothing to scroll.
    } else if (item < topItem) {
        topItem = numCols == 1 ? item : item - item % size.y;
    } else if (visible > 0 && item >= topItem + visible) {
        topItem = numCols == 1 ? item - size.y + 1 : item - item % size.y - size.y * (numCols - 1);
    }
    topItem = std::max(0, topItem);
    if (vScrollBar != nullptr) {
        // The bar's broadcast finds the focus already there and does not come back here.
        vScrollBar->setValue(item);
    }
    // A key that moves the focus on the same page changes two rows of it.
    partial_ = topItem == top;
    // Both rows are worked out after topItem has its final value, as rowOf depends on it.
    onlyRows_[0] = rowOf(before);
    onlyRows_[1] = rowOf(item);
    drawView();
    partial_ = false;
}

void TListViewer::focusItemNum(int item) {
    if (range <= 0) {
        return;
    }
    // In a range of 10, item 12 becomes 9 and -3 becomes 0. The clamp needs a range above zero, or
    // its upper bound would lie below its lower one.
    focusItem(std::clamp(item, 0, range - 1));
}

const TPalette& TListViewer::getPalette() const {
    return listViewerPalette;
}

void TListViewer::getText(char* dest, int, std::size_t capacity) {
    copyItemText(dest, {}, capacity);
}

void TListViewer::copyItemText(char* dest, std::string_view text, std::size_t capacity) {
    if (capacity == 0) {
        return;
    }
    // The number of bytes copied is also the place of the zero: "abcdef" with capacity 4 leaves
    // "abc" and a zero at index 3.
    dest[text.copy(dest, capacity - 1)] = '\0';
}

// By default the focused item is the selected one, so it still stands out while the list is
// inactive.
bool TListViewer::isSelected(int item) {
    return item == focused;
}

void TListViewer::selectItem(int) {
    message(owner, evBroadcast, cmListItemSelected, this);
}

void TListViewer::setRange(int aRange) {
    range = std::max(0, aRange);
    if (focused >= range) {
        focused = std::max(0, range - 1);
    }
    // A shrunk list shows as many of its items as fit, up to its last one, columns aligned.
    const int visible = size.y * numCols;
    if (visible > 0) {
        int lastTop = std::max(0, range - visible);
        if (numCols > 1) {
            // Rounds up to a whole column, since rounding down could hide the last items. With 23
            // items, five rows and two columns, 13 becomes 15 and items 15 to 22 show; 10 would
            // end at item 19.
            lastTop = (lastTop + size.y - 1) / size.y * size.y;
        }
        topItem = std::min(topItem, lastTop);
    }
    if (topItem > focused) {
        topItem = focused;
    }
    if (vScrollBar != nullptr) {
        vScrollBar->setParams(focused, 0, range - 1, vScrollBar->pgStep, vScrollBar->arStep);
    }
    drawView();
}

void TListViewer::setState(std::uint16_t aState, bool enable) {
    // The base class goes first so that the getState calls below see the new state.
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive | sfVisible)) {
        const bool show = getState(sfActive) && getState(sfVisible);
        for (TScrollBar* bar : {hScrollBar, vScrollBar}) {
            if (bar == nullptr) {
                continue;
            }
            if (show) {
                bar->show();
            } else {
                bar->hide();
            }
        }
        drawView();
    }
}

void TListViewer::shutDown() {
    hScrollBar = nullptr;
    vScrollBar = nullptr;
    TView::shutDown();
}

// A point outside is held to the nearest column and row. The result may still lie past the last
// item, so callers check it against the range or pass it to focusItemNum.
int TListViewer::itemAt(TPoint local) const {
    const int column = std::clamp(local.x / columnWidth(), 0, numCols - 1);
    return topItem + column * size.y + std::clamp(local.y, 0, std::max(0, size.y - 1));
}

void TListViewer::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    switch (event.what) {
    case evMouseDown:
        // A double click selects only when it hits the item that already has the focus; otherwise
        // it is tracked like a single press.
        if ((event.mouse.eventFlags & meDoubleClick) &&
            itemAt(makeLocal(event.mouse.where)) == focused && focused < range) {
            selectItem(focused);
        } else {
            trackMouse(event);
        }
        clearEvent(event);
        break;
    case evMouseWheel:
        if (event.mouse.wheel & (mwUp | mwDown)) {
            focusItemNum(focused + ((event.mouse.wheel & mwUp) ? -3 : 3));
            clearEvent(event);
        }
        break;
    case evKeyDown:
        if (handleKey(event)) {
            clearEvent(event);
        }
        break;
    case evBroadcast:
        if (!(options & ofSelectable)) {
            break;
        }
        // The null check matters because a list without a bar holds a null pointer, which a
        // broadcast without a sender would match.
        if (event.message.command == cmScrollBarClicked && event.message.infoPtr != nullptr &&
            (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
            focus();
        } else if (event.message.command == cmScrollBarChanged) {
            if (event.message.infoPtr != nullptr && event.message.infoPtr == vScrollBar) {
                if (vScrollBar->value != focused) {
                    focusItemNum(vScrollBar->value);
                }
            } else if (event.message.infoPtr != nullptr && event.message.infoPtr == hScrollBar) {
                // The focus stays put; drawItem reads the bar's new value as its indent.
                drawView();
            }
        }
        break;
    default:
        break;
    }
}

// The pointer picks the item under it; held beyond an edge, each repeat moves one item on.
void TListViewer::trackMouse(TEvent& event) {
    bool first = true;
    do {
        const TPoint local = makeLocal(event.mouse.where);
        int target = focused;
        if (getExtent().contains(local)) {
            target = itemAt(local);
        } else if (event.what == evMouseAuto) {
            if (local.y < 0) {
                target = focused - 1;
            } else if (local.y >= size.y) {
                target = focused + 1;
            } else if (numCols > 1 && local.x < 0) {
                target = focused - size.y;
            } else if (numCols > 1 && local.x >= size.x) {
                target = focused + size.y;
            }
        }
        // The first pass goes through focusItem even when the press hits the item already focused.
        if (first || target != focused) {
            focusItemNum(target);
        }
        first = false;
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
}

// Returns whether the key was used. Left and Right in a single column are refused, so the event
// stays uncleared for others; a move stopped at the end of the list still counts as used.
bool TListViewer::handleKey(const TEvent& event) {
    const int page = size.y * numCols;
    int target = focused;
    switch (event.keyDown.keyCode) {
    case kbUp:
        target = focused - 1;
        break;
    case kbDown:
        target = focused + 1;
        break;
    case kbLeft:
        if (numCols == 1) {
            return false;
        }
        target = focused - size.y;
        break;
    case kbRight:
        if (numCols == 1) {
            return false;
        }
        target = focused + size.y;
        break;
    case kbPgUp:
        target = focused - page;
        break;
    case kbPgDn:
        target = focused + page;
        break;
    // Home and End stay within the page shown, while Ctrl-PgUp and Ctrl-PgDn go to the ends of the
    // list.
    case kbHome:
        target = topItem;
        break;
    case kbEnd:
        target = topItem + page - 1;
        break;
    case kbCtrlPgUp:
        target = 0;
        break;
    case kbCtrlPgDn:
        target = range - 1;
        break;
    default:
        // Space is used up even in an empty list, where there is nothing to select.
        if (event.keyDown.charCode == ' ' && event.keyDown.keyCode == ' ') {
            if (focused < range) {
                selectItem(focused);
            }
            return true;
        }
        return false;
    }
    focusItemNum(target);
    return true;
}
