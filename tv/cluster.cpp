/*
 * Lays out, draws and drives a list of items that share one selected index, sel, and one mask of
 * enabled items. Clicks find their item through findSel, arrows through stepFrom and hot letters
 * through a search of the texts; selectItem then stores the item and calls press or movedTo of the
 * derived class before it redraws. column and row place an item both for drawBox and for findSel,
 * so a click hits what is drawn. A derived draw calls drawBox, which asks mark about each item.
 */
#include "tv/cluster.h"

#include "tv/group.h"
#include "tv/hot_letter.h"
#include "tv/keys.h"

#include <algorithm>
#include <cstring>

namespace {

// Colours: 1 normal, 2 selected, 3 hot letter, 4 hot letter when selected, 5 disabled.
const TPalette clusterPalette("\x10\x11\x12\x12\x1F");

// The icon takes five cells; the text follows it.
constexpr int iconCells = 5;
// Columns are set apart by the icon and one blank.
constexpr int columnGap = iconCells + 1;

// Compares without regard to case by raising the typed letter only, so letter must already be a
// capital: 's' becomes 'S' and matches 'S'. A letter of 0 matches nothing.
bool plainLetter(const TEvent& event, char letter) {
    const unsigned char c = event.keyDown.charCode;
    const bool plain = c != 0 && event.keyDown.keyCode == c;
    return plain && letter != 0 && (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) == letter;
}

} // namespace

TCluster::TCluster(const TRect& bounds, std::vector<std::string> aStrings)
    : TView(bounds), strings(std::move(aStrings)) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    state |= sfCursorVis;
    setCursor(2, 0);
}

std::size_t TCluster::dataSize() {
    return sizeof value;
}

void TCluster::getData(void* record) {
    std::memcpy(record, &value, sizeof value);
}

// The record must hold dataSize() bytes. Only value changes; sel and the enable mask stay as they
// were.
void TCluster::setData(void* record) {
    std::memcpy(&value, record, sizeof value);
    drawView();
}

const TPalette& TCluster::getPalette() const {
    return clusterPalette;
}

void TCluster::setButtonState(std::uint32_t mask, bool enable) {
    enableMask = enable ? enableMask | mask : enableMask & ~mask;
    drawView();
}

bool TCluster::buttonState(int item) const {
    if (item < 0 || item >= itemCount()) {
        return false;
    }
    // The mask has bits for items 0 to 31 only; later ones count as enabled, and testing them
    // first avoids a shift past the word's width.
    return item >= 32 || (enableMask & (std::uint32_t{1} << item)) != 0;
}

void TCluster::movedTo(int) {}

// Adds up the widths of the full columns before the item's own. With 3 rows, item 4 has one such
// column, items 0 to 2; if their longest text takes 4 cells, item 4 starts at 4 + 6 = 10.
int TCluster::column(int item) const {
    const int rows = std::max(1, size.y);
    int x = 0;
    for (int first = 0; first + rows <= item; first += rows) {
        int widest = 0;
        for (int i = first; i < first + rows && i < itemCount(); ++i) {
            widest = std::max(widest, cstrLen(strings[static_cast<std::size_t>(i)]));
        }
        x += widest + columnGap;
    }
    return x;
}

int TCluster::findSel(TPoint p) const {
    if (!getExtent().contains(p)) {
        return -1;
    }
    for (int i = 0; i < itemCount(); ++i) {
        const int left = column(i);
        const int right = left + iconCells + cstrLen(strings[static_cast<std::size_t>(i)]);
        if (row(i) == p.y && p.x >= left && p.x < right) {
            return i;
        }
    }
    return -1;
}

int TCluster::stepFrom(int from, int by) const {
    const int count = itemCount();
    int i = from;
    for (int tries = 0; tries < count; ++tries) {
        // The remainder of a negative number is negative in C++, hence the added count: from item
        // 0 of 5 by -1 gives (-1 + 5) % 5 = 4. A step by columns may visit only some items: with 6
        // items and steps of 3, item 1 leads to 4 and back to 1.
        i = ((i + by) % count + count) % count;
        if (buttonState(i)) {
            return i;
        }
    }
    return from;
}

void TCluster::drawBox(std::string_view icon, char marker) {
    // Each pair has the text's palette entry in the low byte and the hot letter's in the high
    // byte, as moveCStr expects.
    const TAttrPair normal = getColor(0x0301);
    const TAttrPair selected = getColor(0x0402);
    const TAttrPair disabled = getColor(0x0505);
    const bool lit = getState(sfSelected) && getState(sfActive);
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', static_cast<std::uint8_t>(normal), size.x);
        // The items of one screen row lie a column's height apart: with 3 rows, row 1 shows items
        // 1, 4, 7 and so on.
        for (int i = y; i < itemCount(); i += std::max(1, size.y)) {
            const std::string& text = strings[static_cast<std::size_t>(i)];
            TAttrPair color = normal;
            if (!buttonState(i)) {
                color = disabled;
            } else if (lit && i == sel) {
                color = selected;
            }
            const int x = column(i);
            b.moveChar(x, ' ', static_cast<std::uint8_t>(color), iconCells + cstrLen(text));
            b.moveStr(x, icon, static_cast<std::uint8_t>(color));
            // Comes after the icon, whose third cell it overwrites; putChar leaves that cell's
            // colour alone.
            if (mark(i)) {
                b.putChar(x + 2, marker);
            }
            b.moveCStr(x + iconCells, text, color);
        }
        writeLine(0, y, size.x, 1, b);
    }
    setCursor(column(sel) + 2, row(sel));
}

void TCluster::selectItem(int item, bool pressIt) {
    // Set before the calls below, so that press and movedTo already see the new selection.
    sel = item;
    if (pressIt) {
        press(item);
    } else {
        movedTo(item);
    }
    drawView();
}

// The item pressed is the one under the pointer at the release, if it is the one it went down on.
void TCluster::trackMouse(TEvent& event) {
    const int down = findSel(makeLocal(event.mouse.where));
    if (down < 0 || !buttonState(down)) {
        return;
    }
    sel = down;
    drawView();
    // The loop has no body because mouseEvent refills event; once it ends, event.mouse.where is
    // the point of the release.
    while (mouseEvent(event, evMouseMove)) {
    }
    if (findSel(makeLocal(event.mouse.where)) == down) {
        selectItem(down, true);
    }
}

void TCluster::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        trackMouse(event);
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown || itemCount() == 0) {
        return;
    }
    const std::uint16_t key = event.keyDown.keyCode;
    // Arrows and Space count only in the focused phase; in the other phases the cluster looks at
    // hot letters alone.
    if ((state & sfFocused) && owner != nullptr && owner->phase == Phase::focused) {
        const int rows = std::max(1, size.y);
        // With a single column, Left and Right move by one item, just as Up and Down do.
        const int byColumn = itemCount() > rows ? rows : 1;
        int to = -1;
        if (key == kbUp) {
            to = stepFrom(sel, -1);
        } else if (key == kbDown) {
            to = stepFrom(sel, 1);
        } else if (key == kbLeft) {
            to = stepFrom(sel, -byColumn);
        } else if (key == kbRight) {
            to = stepFrom(sel, byColumn);
        } else if (event.keyDown.charCode == ' ' && key == ' ') {
            // Space on a disabled item presses nothing but is still used up.
            if (buttonState(sel)) {
                selectItem(sel, true);
            }
            clearEvent(event);
            return;
        }
        if (to >= 0) {
            selectItem(to, false);
            clearEvent(event);
            return;
        }
    }
    for (int i = 0; i < itemCount(); ++i) {
        const char letter = hotLetter(strings[static_cast<std::size_t>(i)]);
        const bool focusedLetter = (state & sfFocused) && plainLetter(event, letter);
        // A disabled item is passed over, so a later enabled item with the same letter can still
        // answer.
        if (buttonState(i) && (focusedLetter || picksHotLetter(event, letter, owner))) {
            // When focus() fails the item is not pressed, yet the key is used up.
            if (focus()) {
                selectItem(i, true);
            }
            clearEvent(event);
            return;
        }
    }
}

void TCluster::setState(std::uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    // These two flags decide in drawBox whether the selected item is lit.
    if (aState & (sfSelected | sfActive)) {
        drawView();
    }
}
