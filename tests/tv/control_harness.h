#pragma once

#include "tv/group.h"
#include "tv/platform/cp437.h"
#include "tv/platform/memory_platform.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

// The root of a control test: a group that stands for the application. It hands out scripted
// events (so that mouse tracking and modal loops run without a terminal), keeps what views
// post, and fails loudly when a loop asks for more events than the script holds.
class ScriptedRoot : public TGroup {
public:
    explicit ScriptedRoot(const TRect& bounds = TRect(0, 0, 80, 25)) : TGroup(bounds) {
        setState(sfActive, true);
        setState(sfSelected, true);
        setState(sfFocused, true);
    }

    void getEvent(TEvent& event) override {
        if (pending_.what != evNothing) {
            event = pending_;
            pending_ = TEvent{};
            return;
        }
        if (script.empty()) {
            throw std::runtime_error("the scripted events ran out");
        }
        event = script.front();
        script.pop_front();
    }
    void putEvent(TEvent& event) override {
        pending_ = event;
        posted.push_back(event);
    }

    // Delivers one event now, as the application's loop would, then whatever it posted.
    void deliver(TEvent event) {
        handleEvent(event);
        while (pending_.what != evNothing) {
            TEvent next = pending_;
            pending_ = TEvent{};
            handleEvent(next);
        }
    }
    void pressKey(std::uint16_t keyCode, std::uint16_t modifiers = 0) {
        deliver(keyEvent(keyCode, modifiers));
    }
    // Each character of a UTF-8 text as a typed key.
    void typeText(const std::string& text) {
        for (const TEvent& e : MemoryPlatform::typedEvents(text)) {
            deliver(e);
        }
    }
    // A press now, with the rest of the gesture (moves, repeats, the release) in the script.
    void pressMouse(TPoint where, std::uint16_t flags = 0) {
        deliver(mouseEvent(evMouseDown, where, flags));
    }
    void click(TPoint where, std::uint16_t flags = 0) {
        script.push_back(mouseEvent(evMouseUp, where));
        pressMouse(where, flags);
    }

    static TEvent keyEvent(std::uint16_t keyCode, std::uint16_t modifiers = 0) {
        return MemoryPlatform::keyEvent(keyCode, modifiers);
    }
    static TEvent characterEvent(char32_t c) { return MemoryPlatform::characterEvent(c); }
    static TEvent mouseEvent(std::uint16_t what, TPoint where, std::uint16_t flags = 0) {
        TEvent e;
        e.what = what;
        e.mouse.where = where;
        e.mouse.buttons = mbLeftButton;
        e.mouse.eventFlags = flags;
        return e;
    }
    static TEvent commandEvent(std::uint16_t command) {
        TEvent e;
        e.what = evCommand;
        e.message.command = command;
        return e;
    }

    std::deque<TEvent> script;
    std::vector<TEvent> posted;

private:
    TEvent pending_;
};

// Records the broadcasts that reach it, in order.
class BroadcastRecorder : public TView {
public:
    BroadcastRecorder() : TView(TRect(0, 0, 0, 0)) { eventMask = evBroadcast; }
    void handleEvent(TEvent& event) override {
        if (event.what == evBroadcast) {
            seen.push_back({event.message.command, event.message.infoPtr});
        }
    }
    int count(std::uint16_t command) const {
        int n = 0;
        for (const auto& s : seen) {
            n += s.command == command ? 1 : 0;
        }
        return n;
    }

    struct Seen {
        std::uint16_t command;
        void* infoPtr;
    };
    std::vector<Seen> seen;
};

// The code page 437 bytes of one row of a view's cells ('?' for a character outside the set).
inline std::string rowOf(const TView& view, int y) {
    std::string row;
    for (int x = 0; x < view.size.x; ++x) {
        row += static_cast<char>(Cp437::byteOf(view.cellAt(x, y)->ch).value_or('?'));
    }
    return row;
}

// The code page 437 bytes of one column of a view's cells, top to bottom.
inline std::string columnOf(const TView& view, int x) {
    std::string column;
    for (int y = 0; y < view.size.y; ++y) {
        column += static_cast<char>(Cp437::byteOf(view.cellAt(x, y)->ch).value_or('?'));
    }
    return column;
}

// One row of a view's cells in UTF-8 as a terminal would show it: a wide character once, a
// wide character cut by the view's edge or by later drawing as a blank.
inline std::string textOf(const TView& view, int y) {
    return MemoryPlatform::cellsText(view.cellAt(0, y), view.size.x, 0, view.size.x);
}
