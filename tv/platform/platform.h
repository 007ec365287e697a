#pragma once

#include "tv/event.h"
#include "tv/platform/screen_cell.h"

#include <cstdint>
#include <string>
#include <vector>

// Everything the framework needs from the terminal and the operating system.
// The curses backend serves real use, the memory backend serves tests.
class Platform {
public:
    virtual ~Platform() = default;

    // Columns and rows of the screen.
    virtual TPoint screenSize() const = 0;

    // Writes `count` cells into row y from column x (clipped to the screen). Nothing reaches
    // the terminal before flush(), which sends only the cells that changed.
    virtual void writeRow(int x, int y, const TScreenCell* cells, int count) = 0;
    // Places the hardware cursor; a hidden cursor ignores the position.
    virtual void setCursor(TPoint position, bool visible, bool block = false) = 0;
    virtual void flush() = 0;

    // Waits up to timeoutMs milliseconds (forever when negative) for a key, mouse or resize
    // event. Returns false when the time ran out. A change of the terminal's size arrives as
    // an evCommand with cmScreenChanged (tv/commands.h); screenSize() already tells the new size.
    virtual bool waitEvent(TEvent& event, int timeoutMs) = 0;

    // Hands the terminal back to the console and takes it again (around running a program).
    // resume() repaints the whole screen on the next flush().
    virtual void suspend() = 0;
    virtual void resume() = 0;

    // Runs argv[0] with the given arguments, without a shell and without a search path, and
    // waits for it. Returns its exit status, 128 + the signal number when a signal ended it,
    // or -1 when it could not be started. SIGINT and SIGQUIT are ignored while it runs.
    virtual int runProgram(const std::vector<std::string>& argv) = 0;

    // Milliseconds from an arbitrary start, never going back.
    virtual std::uint64_t clockMs() const = 0;

    // How many colours the screen shows: 16, 8 (bright foregrounds by bold) or 0 (monochrome).
    virtual int colourCount() const = 0;
};
