#include "tv/input_line.h"

#include "tv/keys.h"

#include <algorithm>
#include <cstring>

namespace {

// Colours: 1 passive, 2 active, 3 selection, 4 arrows.
const TPalette inputLinePalette("\x13\x13\x14\x15");

constexpr char glyphLeftArrow = '\x11';
constexpr char glyphRightArrow = '\x10';

// The WordStar keys as the keys they stand for.
std::uint16_t ctrlToArrow(std::uint16_t key) {
    switch (key) {
    case kbCtrlS:
        return kbLeft;
    case kbCtrlD:
        return kbRight;
    case kbCtrlA:
        return kbHome;
    case kbCtrlF:
        return kbEnd;
    case kbCtrlG:
        return kbDel;
    case kbCtrlV:
        return kbIns;
    case kbCtrlH:
        return kbBack;
    default:
        return key;
    }
}

} // namespace

TInputLine::TInputLine(const TRect& bounds, int aMaxLen)
    : TView(bounds), maxLen(std::max(1, aMaxLen)) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
}

std::size_t TInputLine::dataSize() {
    return static_cast<std::size_t>(maxLen);
}

void TInputLine::getData(void* record) {
    auto* dest = static_cast<char*>(record);
    std::memcpy(dest, data.data(), data.size());
    dest[data.size()] = '\0';
}

void TInputLine::setData(void* record) {
    const auto* source = static_cast<const char*>(record);
    setText(std::string_view(source, strnlen(source, static_cast<std::size_t>(capacity()))));
    selectAll(true);
}

void TInputLine::setText(std::string_view value) {
    data.assign(value.substr(0, static_cast<std::size_t>(capacity())));
    curPos = std::min(curPos, length());
    selStart = selEnd = 0;
    firstPos = 0;
    adjustFirst();
    drawView();
}

bool TInputLine::canScroll(int delta) const {
    if (delta < 0) {
        return firstPos > 0;
    }
    return length() - firstPos + 2 > size.x;
}

void TInputLine::draw() {
    const auto color = static_cast<std::uint8_t>(getColor((state & sfFocused) ? 2 : 1));
    TDrawBuffer b;
    b.moveChar(0, ' ', color, size.x);
    if (firstPos < length()) {
        const std::string_view shown(data.data() + firstPos, data.size() - firstPos);
        b.moveStr(1, shown.substr(0, static_cast<std::size_t>(std::max(0, size.x - 2))), color);
    }
    if (canScroll(1)) {
        b.moveChar(size.x - 1, glyphRightArrow, static_cast<std::uint8_t>(getColor(4)), 1);
    }
    if (canScroll(-1)) {
        b.moveChar(0, glyphLeftArrow, static_cast<std::uint8_t>(getColor(4)), 1);
    }
    if (state & sfSelected) {
        const int left = std::max(0, selStart - firstPos);
        const int right = std::min(size.x - 2, selEnd - firstPos);
        for (int i = left; i < right; ++i) {
            b.putAttribute(i + 1, static_cast<std::uint8_t>(getColor(3)));
        }
    }
    writeLine(0, 0, size.x, size.y, b);
    setCursor(curPos - firstPos + 1, 0);
}

const TPalette& TInputLine::getPalette() const {
    return inputLinePalette;
}

void TInputLine::adjustFirst() {
    firstPos = std::min(firstPos, curPos);
    firstPos = std::max(firstPos, curPos - size.x + 2);
    firstPos = std::max(0, firstPos);
}

void TInputLine::deleteSelect() {
    if (selStart < selEnd) {
        data.erase(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selEnd - selStart));
        curPos = selStart;
    }
    selStart = selEnd = 0;
}

void TInputLine::insertChar(char c) {
    if (state & sfCursorIns) {
        // Overwriting takes the character under the cursor, unless a selection goes instead.
        if (selStart == selEnd && curPos < length()) {
            selStart = curPos;
            selEnd = curPos + 1;
        }
    }
    deleteSelect();
    if (length() < capacity()) {
        data.insert(data.begin() + curPos, c);
        ++curPos;
    }
}

void TInputLine::selectAll(bool enable) {
    selStart = 0;
    selEnd = enable ? length() : 0;
    curPos = selEnd;
    anchor_ = 0;
    firstPos = 0;
    adjustFirst();
    drawView();
}

void TInputLine::setState(std::uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState == sfSelected || (aState == sfActive && (state & sfSelected))) {
        selectAll(enable);
    }
}

int TInputLine::mousePos(const TEvent& event) const {
    const TPoint local = makeLocal(event.mouse.where);
    return std::clamp(local.x - 1 + firstPos, 0, length());
}

// A press on an arrow scrolls that way while held; elsewhere it places the cursor and a drag
// selects from there.
void TInputLine::trackMouse(TEvent& event) {
    const int x = makeLocal(event.mouse.where).x;
    if ((x <= 0 && canScroll(-1)) || (x >= size.x - 1 && canScroll(1))) {
        const int delta = x <= 0 ? -1 : 1;
        do {
            if (event.what != evMouseMove && canScroll(delta)) {
                firstPos += delta;
                curPos = std::clamp(curPos, firstPos, std::max(firstPos, firstPos + size.x - 2));
                curPos = std::min(curPos, length());
                drawView();
            }
        } while (mouseEvent(event, evMouseMove | evMouseAuto));
        return;
    }
    if (event.mouse.eventFlags & meDoubleClick) {
        selectAll(true);
        return;
    }
    anchor_ = mousePos(event);
    do {
        curPos = mousePos(event);
        if (event.what == evMouseAuto) {
            const int local = makeLocal(event.mouse.where).x;
            if (local <= 0 && firstPos > 0) {
                curPos = --firstPos;
            } else if (local >= size.x - 1 && curPos < length()) {
                ++curPos;
            }
        }
        selStart = std::min(anchor_, curPos);
        selEnd = std::max(anchor_, curPos);
        adjustFirst();
        drawView();
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
}

bool TInputLine::moveKey(std::uint16_t key, bool extend) {
    const int before = curPos;
    switch (key) {
    case kbLeft:
        curPos = std::max(0, curPos - 1);
        break;
    case kbRight:
        curPos = std::min(length(), curPos + 1);
        break;
    case kbHome:
        curPos = 0;
        break;
    case kbEnd:
        curPos = length();
        break;
    default:
        return false;
    }
    if (extend) {
        if (selStart == selEnd) {
            anchor_ = before;
        } else if (before == selStart) {
            anchor_ = selEnd;
        } else if (before == selEnd) {
            anchor_ = selStart;
        }
        selStart = std::min(anchor_, curPos);
        selEnd = std::max(anchor_, curPos);
    } else {
        selStart = selEnd = 0;
    }
    return true;
}

bool TInputLine::editKey(std::uint16_t key, const TEvent& event) {
    switch (key) {
    case kbBack:
        if (curPos > 0) {
            data.erase(static_cast<std::size_t>(curPos - 1), 1);
            --curPos;
        }
        break;
    case kbDel:
        if (selStart == selEnd && curPos < length()) {
            selStart = curPos;
            selEnd = curPos + 1;
        }
        deleteSelect();
        break;
    case kbIns:
        setState(sfCursorIns, !(state & sfCursorIns));
        break;
    case kbCtrlY:
        data.clear();
        curPos = 0;
        break;
    default: {
        const unsigned char c = event.keyDown.charCode;
        const bool plain = c >= ' ' && key == c && !(event.keyDown.controlKeyState & kbAltShift);
        if (!plain) {
            return false;
        }
        insertChar(static_cast<char>(c));
        break;
    }
    }
    selStart = selEnd = 0;
    return true;
}

void TInputLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (!(state & sfSelected)) {
        return;
    }
    if (event.what == evMouseDown) {
        trackMouse(event);
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        const std::uint16_t key = ctrlToArrow(event.keyDown.keyCode);
        const bool extend = (event.keyDown.controlKeyState & kbShift) != 0;
        if (!moveKey(key, extend) && !editKey(key, event)) {
            return;
        }
        adjustFirst();
        drawView();
        clearEvent(event);
    }
}
