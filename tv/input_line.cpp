/*
 * Edits one line of UTF-8 text with keys and mouse, keeping cursor, selection and scrolling.
 * curPos, selStart, selEnd and firstPos are byte offsets into data, while room on screen is
 * counted in cells; cellsBetween and posAtCell convert between the two. handleEvent offers a key
 * to moveKey first and then to editKey; whichever takes it changes the text or the offsets, after
 * which adjustFirst scrolls the cursor into view and drawView shows the result. Typed or assigned
 * text is held to a byte capacity and an optional character limit.
 */
#include "tv/input_line.h"

#include "tv/cell_text.h"
#include "tv/keys.h"
#include "tv/platform/utf8.h"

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

// Writes the text and a closing zero, data.size() + 1 bytes; the rest of a dataSize() record keeps
// what it held.
void TInputLine::getData(void* record) {
    auto* dest = static_cast<char*>(record);
    std::memcpy(dest, data.data(), data.size());
    dest[data.size()] = '\0';
}

void TInputLine::setData(void* record) {
    const auto* source = static_cast<const char*>(record);
    // strnlen gives up after capacity() bytes, so a field filled to the end without a closing zero
    // is not read past that.
    setText(std::string_view(source, strnlen(source, static_cast<std::size_t>(capacity()))));
    selectAll(true);
}

void TInputLine::setCharacterLimit(int characters) {
    characterLimit_ = std::max(0, characters);
    // A character takes up to four bytes in UTF-8 and the closing zero one more, so a limit of 10
    // gives a maxLen of 41. A limit of 0 lifts the character check and leaves maxLen as it is.
    if (characterLimit_ > 0) {
        maxLen = characterLimit_ * 4 + 1;
    }
    // Passes a copy, because setText assigns to data while reading from its argument. Text over
    // the new limit is cut here.
    setText(std::string(data));
}

int TInputLine::charactersIn(std::string_view text) const {
    int characters = 0;
    for (std::size_t pos = 0; pos < text.size(); ++characters) {
        pos += static_cast<std::size_t>(shownCharAt(text, pos).length);
    }
    return characters;
}

bool TInputLine::fits(std::size_t bytes, int characters) const {
    return bytes <= static_cast<std::size_t>(capacity()) &&
           (characterLimit_ == 0 || characters <= characterLimit_);
}

void TInputLine::setText(std::string_view value) {
    // Cut after the last whole character that fits.
    std::size_t kept = 0;
    // With a capacity of 4, "aéé" needs 1 + 2 + 2 bytes and is cut to "aé", 3 bytes.
    int characters = 0;
    while (kept < value.size()) {
        std::size_t next = kept + static_cast<std::size_t>(shownCharAt(value, kept).length);
        if (!fits(next, characters + 1)) {
            break;
        }
        kept = next;
        ++characters;
    }
    data.assign(value.substr(0, kept));
    curPos = std::min(curPos, length());
    selStart = selEnd = 0;
    firstPos = 0;
    adjustFirst();
    drawView();
}

int TInputLine::nextPos(int pos) const {
    if (pos >= length()) {
        return length();
    }
    return pos + shownCharAt(data, static_cast<std::size_t>(pos)).length;
}

int TInputLine::prevPos(int pos) const {
    if (pos <= 0) {
        return 0;
    }
    return static_cast<int>(previousCharStart(data, static_cast<std::size_t>(pos)));
}

int TInputLine::cellsBetween(int from, int to) const {
    if (to <= from) {
        return 0;
    }
    return cellWidth(std::string_view(data).substr(static_cast<std::size_t>(from),
                                                   static_cast<std::size_t>(to - from)));
}

int TInputLine::posAtCell(int from, int cells) const {
    return from + static_cast<int>(bytesFittingCells(
                      std::string_view(data).substr(static_cast<std::size_t>(from)), cells));
}

bool TInputLine::canScroll(int delta) const {
    if (delta < 0) {
        return firstPos > 0;
    }
    // The two extra cells are the arrow columns: in a view 12 wide, 11 cells of text make 13 and
    // can scroll, while 10 fit exactly.
    return cellsBetween(firstPos, length()) + 2 > size.x;
}

void TInputLine::draw() {
    const auto color = static_cast<std::uint8_t>(getColor((state & sfFocused) ? 2 : 1));
    TDrawBuffer b;
    b.moveChar(0, ' ', color, size.x);
    const int room = std::max(0, size.x - 2);
    if (firstPos < length()) {
        b.moveStr(1, std::string_view(data).substr(static_cast<std::size_t>(firstPos)), color,
                  room);
    }
    if (canScroll(1)) {
        b.moveChar(size.x - 1, glyphRightArrow, static_cast<std::uint8_t>(getColor(4)), 1);
    }
    if (canScroll(-1)) {
        b.moveChar(0, glyphLeftArrow, static_cast<std::uint8_t>(getColor(4)), 1);
    }
    if (state & sfSelected) {
        // A selection that starts left of the first shown character gives 0 here, and one that
        // runs past the edge is cut at room. The + 1 below skips the left arrow column.
        const int left = cellsBetween(firstPos, selStart);
        const int right = std::min(room, cellsBetween(firstPos, selEnd));
        for (int i = left; i < right; ++i) {
            b.putAttribute(i + 1, static_cast<std::uint8_t>(getColor(3)));
        }
    }
    writeLine(0, 0, size.x, size.y, b);
    setCursor(cellsBetween(firstPos, curPos) + 1, 0);
}

const TPalette& TInputLine::getPalette() const {
    return inputLinePalette;
}

// The cursor stays in view, and the text is not scrolled further than its end needs: a text
// that got shorter (a selection typed over, say) shows from its start again.
void TInputLine::adjustFirst() {
    const int room = std::max(0, size.x - 2);
    firstPos = std::clamp(firstPos, 0, curPos);
    // Drops characters on the left until the cursor fits: with room 10 and the cursor after 15
    // single-cell characters, firstPos goes from 0 to 5.
    for (int cells = cellsBetween(firstPos, curPos); cells > room && firstPos < curPos;) {
        const int next = nextPos(firstPos);
        cells -= cellsBetween(firstPos, next);
        firstPos = next;
    }
    // Takes characters back on the left while everything from there to the end still fits: if that
    // text shrinks to 12 characters, firstPos goes from 5 to 2.
    for (int cells = cellsBetween(firstPos, length()); firstPos > 0;) {
        const int previous = prevPos(firstPos);
        const int wider = cells + cellsBetween(previous, firstPos);
        if (wider > room) {
            break;
        }
        cells = wider;
        firstPos = previous;
    }
}

void TInputLine::deleteSelect() {
    if (selStart < selEnd) {
        data.erase(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selEnd - selStart));
        curPos = selStart;
    }
    selStart = selEnd = 0;
}

void TInputLine::insertText(std::string_view text) {
    if (state & sfCursorIns) {
        // Overwriting takes the character under the cursor, unless a selection goes instead.
        if (selStart == selEnd && curPos < length()) {
            // Selecting the character lets the common path below replace it, and the length check
            // already counts it as gone.
            selStart = curPos;
            selEnd = nextPos(curPos);
        }
    }
    // A character that does not fit whole is dropped, and with it the key: nothing changes.
    const int after = length() - (selEnd - selStart) + static_cast<int>(text.size());
    // The selection is counted as removed, so a full line still accepts a character typed over a
    // selection of at least as many bytes.
    if (after > capacity()) {
        return;
    }
    if (characterLimit_ > 0) {
        const std::string_view selected = std::string_view(data).substr(
            static_cast<std::size_t>(selStart), static_cast<std::size_t>(selEnd - selStart));
        const int characters = charactersIn(data) - charactersIn(selected) + charactersIn(text);
        if (!fits(static_cast<std::size_t>(after), characters)) {
            return;
        }
    }
    // Leaves curPos at the start of the removed text, which is where the new text belongs.
    deleteSelect();
    data.insert(static_cast<std::size_t>(curPos), text);
    curPos += static_cast<int>(text.size());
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
    // Selecting the line selects its whole text, and deselecting it drops the selection. A change
    // of sfActive does the same, but only to a line that is selected.
    if (aState == sfSelected || (aState == sfActive && (state & sfSelected))) {
        selectAll(enable);
    }
}

// The character under the pointer; left of the text, the one before the first shown.
int TInputLine::mousePos(const TEvent& event) const {
    const int cell = makeLocal(event.mouse.where).x - 1;
    if (cell < 0) {
        return prevPos(firstPos);
    }
    return posAtCell(firstPos, cell);
}

// A press on an arrow scrolls that way while held; elsewhere it places the cursor and a drag
// selects from there.
void TInputLine::trackMouse(TEvent& event) {
    const int x = makeLocal(event.mouse.where).x;
    if ((x <= 0 && canScroll(-1)) || (x >= size.x - 1 && canScroll(1))) {
        const int delta = x <= 0 ? -1 : 1;
        do {
            // Plain movement does not scroll, so the speed follows the repeat events and not how
            // much the mouse moves. The direction stays that of the press.
            if (event.what != evMouseMove && canScroll(delta)) {
                firstPos = delta < 0 ? prevPos(firstPos) : nextPos(firstPos);
                // Keeps the cursor within the shown part; otherwise the next adjustFirst would
                // scroll back to it.
                curPos = std::max(curPos, firstPos);
                curPos = std::min(curPos, posAtCell(firstPos, std::max(0, size.x - 2)));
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
        // While the pointer is held at an edge, each repeat moves the cursor one character
        // further, and adjustFirst below scrolls after it.
        if (event.what == evMouseAuto) {
            const int local = makeLocal(event.mouse.where).x;
            if (local <= 0 && firstPos > 0) {
                curPos = firstPos = prevPos(firstPos);
            } else if (local >= size.x - 1 && curPos < length()) {
                curPos = nextPos(curPos);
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
        curPos = prevPos(curPos);
        break;
    case kbRight:
        curPos = nextPos(curPos);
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
        // The anchor is the end that stays put, opposite the cursor. With 2 to 5 selected and the
        // cursor at 5, Shift+Left anchors at 2 and leaves 2 to 4 selected. Without a selection,
        // the old cursor position becomes the anchor.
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
            const int start = prevPos(curPos);
            data.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(curPos - start));
            curPos = start;
        }
        break;
    case kbDel:
        // Without a selection, the character under the cursor is selected first, so deleteSelect
        // serves both cases. At the end of the text nothing is deleted.
        if (selStart == selEnd && curPos < length()) {
            selStart = curPos;
            selEnd = nextPos(curPos);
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
        // A key that yields no character is refused here, before the selection is cleared below.
        const char32_t c = typedCharacter(event);
        if (c == 0) {
            return false;
        }
        insertText(Utf8::encode(c));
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
        // A key that neither method takes stays uncleared, so the owning group can go on to offer
        // it to its ofPostProcess views.
        if (!moveKey(key, extend) && !editKey(key, event)) {
            return;
        }
        adjustFirst();
        drawView();
        clearEvent(event);
    }
}
