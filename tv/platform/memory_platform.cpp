/*
 * Plays a terminal for tests: the push methods append steps to one queue, and waitEvent() takes
 * them from the front, so keys, actions and resizes take effect in the order pushed and not before
 * the program waits. The fake clock moves with those waits. Drawn cells land in the grid as given;
 * the reading methods pass them through shownCell(), which turns a cut wide character into a
 * blank.
 */
#include "tv/platform/memory_platform.h"

#include "tv/commands.h"
#include "tv/keys.h"
#include "tv/platform/cp437.h"
#include "tv/platform/utf8.h"

#include <algorithm>

// grid_ is declared before size_ and so is initialised first: its length must come from the
// parameters, not from size_.
MemoryPlatform::MemoryPlatform(int columns, int rows)
    : grid_(static_cast<std::size_t>(columns * rows)), size_{columns, rows} {}

void MemoryPlatform::writeRow(int x, int y, const TScreenCell* cells, int count) {
    if (y < 0 || y >= size_.y) {
        return;
    }
    // Clips cell by cell: with x = -2 and count = 5, cells[2] to cells[4] land in columns 0 to 2.
    for (int i = 0; i < count; ++i) {
        int col = x + i;
        if (col >= 0 && col < size_.x) {
            grid_[static_cast<std::size_t>(y * size_.x + col)] = cells[i];
        }
    }
}

void MemoryPlatform::setCursor(TPoint position, bool visible, bool block) {
    cursor_ = position;
    cursorVisible_ = visible;
    cursorBlock_ = block;
}

std::uint64_t MemoryPlatform::clockMs() const {
    // The hook runs before clock_ is read, so time it adds with advanceClock() is in the value
    // returned.
    if (beforeClockRead) {
        beforeClockRead();
    }
    return clock_;
}

bool MemoryPlatform::waitEvent(TEvent& event, int timeoutMs) {
    ++waitCalls;
    lastTimeoutMs = timeoutMs;
    if (timeoutMs != 0) {
        blockingTimeouts.push_back(timeoutMs);
    }
    // Actions run whatever the timeout is and do not count as the awaited event. Each is popped
    // before it is called, so the steps it pushes itself go behind those still waiting.
    while (!steps_.empty() && steps_.front().action) {
        auto action = std::move(steps_.front().action);
        steps_.pop_front();
        idled_ = 0;
        action();
    }
    if (steps_.empty()) {
        // Testing for a negative timeout first keeps the casts to values of zero or more. With the
        // limit at 5000 and idled_ at 4900, a wait of 100 still times out, as 5000 is not above
        // the limit; a further wait of 1 throws.
        if (timeoutMs < 0 || idled_ + static_cast<std::uint64_t>(timeoutMs) > idleLimitMs) {
            throw ScriptExhausted();
        }
        ++timedWaits;
        clock_ += static_cast<std::uint64_t>(timeoutMs);
        idled_ += static_cast<std::uint64_t>(timeoutMs);
        return false;
    }
    idled_ = 0;
    Step step = steps_.front();
    steps_.pop_front();
    // The size changes before the event is handed over, so screenSize() already agrees with it.
    // The old contents are dropped, and the program has to draw everything again.
    if (step.resize) {
        size_ = step.newSize;
        grid_.assign(static_cast<std::size_t>(size_.x * size_.y), TScreenCell{});
    }
    event = step.event;
    clock_ += 1;
    return true;
}

int MemoryPlatform::runProgram(const std::vector<std::string>& argv) {
    programsRun.push_back(argv);
    return programRunner ? programRunner(argv) : 0;
}

void MemoryPlatform::pushEvent(const TEvent& event) {
    Step step;
    step.event = event;
    steps_.push_back(std::move(step));
}

TEvent MemoryPlatform::keyEvent(std::uint16_t keyCode, std::uint16_t modifiers) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = keyCode;
    // The low byte alone: key code 0x1C0D gives charCode 0x0D, and character keeps its default,
    // being set for 0x20 to 0x7E only.
    e.keyDown.charCode = static_cast<std::uint8_t>(keyCode & 0xFF);
    e.keyDown.controlKeyState = modifiers;
    if (keyCode >= 0x20 && keyCode < 0x7F) {
        e.keyDown.character = keyCode;
    }
    return e;
}

TEvent MemoryPlatform::characterEvent(char32_t character) {
    if (character < 0x80) {
        return keyEvent(static_cast<std::uint16_t>(character));
    }
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = kbNoKey;
    e.keyDown.character = character;
    return e;
}

std::vector<TEvent> MemoryPlatform::typedEvents(std::string_view text) {
    std::vector<TEvent> events;
    while (!text.empty()) {
        char32_t code = 0;
        int length = Utf8::decode(text, code);
        // A byte that does not decode is taken alone, so a lone 0xE9 becomes U+00E9; consuming at
        // least one byte also makes the loop end.
        if (length <= 0) {
            code = static_cast<unsigned char>(text[0]);
            length = 1;
        }
        events.push_back(characterEvent(code));
        text.remove_prefix(static_cast<std::size_t>(length));
    }
    return events;
}

void MemoryPlatform::pushKey(std::uint16_t keyCode, std::uint16_t modifiers) {
    pushEvent(keyEvent(keyCode, modifiers));
}

void MemoryPlatform::pushText(const std::string& text) {
    for (const TEvent& e : typedEvents(text)) {
        pushEvent(e);
    }
}

void MemoryPlatform::pushCharacter(char32_t character) {
    pushEvent(characterEvent(character));
}

void MemoryPlatform::pushMouse(std::uint16_t what, TPoint where, std::uint8_t buttons,
                               std::uint16_t flags) {
    TEvent e;
    e.what = what;
    e.mouse.where = where;
    e.mouse.buttons = buttons;
    e.mouse.eventFlags = flags;
    pushEvent(e);
}

void MemoryPlatform::pushMouseDown(TPoint where, std::uint8_t buttons, std::uint16_t flags) {
    pushMouse(evMouseDown, where, buttons, flags);
}

void MemoryPlatform::pushMouseUp(TPoint where, std::uint8_t buttons) {
    pushMouse(evMouseUp, where, buttons, 0);
}

void MemoryPlatform::pushMouseMove(TPoint where, std::uint8_t buttons) {
    pushMouse(evMouseMove, where, buttons, meMouseMoved);
}

void MemoryPlatform::pushWheel(TPoint where, std::uint8_t direction) {
    TEvent e;
    e.what = evMouseWheel;
    e.mouse.where = where;
    e.mouse.wheel = direction;
    pushEvent(e);
}

void MemoryPlatform::pushClick(TPoint where) {
    pushMouseDown(where);
    pushMouseUp(where);
}

void MemoryPlatform::pushCommand(std::uint16_t command, void* infoPtr) {
    TEvent e;
    e.what = evCommand;
    e.message.command = command;
    e.message.infoPtr = infoPtr;
    pushEvent(e);
}

void MemoryPlatform::pushResize(int columns, int rows) {
    Step step;
    step.event.what = evCommand;
    step.event.message.command = cmScreenChanged;
    step.resize = true;
    step.newSize = {columns, rows};
    steps_.push_back(std::move(step));
}

void MemoryPlatform::pushAction(std::function<void()> fn) {
    Step step;
    step.action = std::move(fn);
    steps_.push_back(std::move(step));
}

// row must point at column 0 even when from is larger, because shownCell() judges a half by its
// neighbour. A range ending just after a left half still yields the whole character; one starting
// at the right half leaves it out.
std::string MemoryPlatform::cellsText(const TScreenCell* row, int width, int from, int to) {
    std::string out;
    for (int col = std::max(0, from); col < std::min(width, to); ++col) {
        TScreenCell cell = shownCell(row, width, col);
        if (cell.ch != TScreenCell::rightHalf) {
            Utf8::append(out, cell.ch);
        }
    }
    return out;
}

std::string MemoryPlatform::rowText(int y, int x, int count) const {
    if (y < 0 || y >= size_.y) {
        return {};
    }
    return cellsText(&grid_[static_cast<std::size_t>(y * size_.x)], size_.x, x,
                     count < 0 ? size_.x : x + count);
}

std::string MemoryPlatform::rectText(int x, int y, int w, int h) const {
    std::string out;
    // A row off the screen adds no text but keeps its newline, so h = 3 gives two newlines
    // wherever the rectangle lies.
    for (int row = y; row < y + h; ++row) {
        if (row > y) {
            out += '\n';
        }
        out += rowText(row, x, w);
    }
    return out;
}

TScreenCell MemoryPlatform::cellAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= size_.x || y >= size_.y) {
        return TScreenCell{};
    }
    return shownCell(&grid_[static_cast<std::size_t>(y * size_.x)], size_.x, x);
}

std::uint8_t MemoryPlatform::attrAt(int x, int y) const {
    return cellAt(x, y).attr;
}

char32_t MemoryPlatform::charAt(int x, int y) const {
    return cellAt(x, y).ch;
}

std::uint8_t MemoryPlatform::glyphAt(int x, int y) const {
    return Cp437::byteOf(charAt(x, y)).value_or(0);
}
