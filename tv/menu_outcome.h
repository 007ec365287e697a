#pragma once

#include "tv/event.h"

#include <cstdint>

class TMenuItem;

// What leaving one level of an open menu asks of the level above it.
struct MenuOutcome {
    enum class Kind {
        none,      // this level closed; the one above stays open
        command,   // an item was chosen: close everything and issue `command`
        cancelAll, // close every level
        moveLeft,  // the bar moves to its neighbour and opens it
        moveRight,
        switchTo, // the bar opens `target`
        mouse,    // `event` happened outside this level: the levels above handle it
    };
    Kind kind = Kind::none;
    std::uint16_t command = 0;
    TMenuItem* target = nullptr;
    TEvent event;
};
