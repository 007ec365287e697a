#pragma once

#include "tv/platform/platform.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A screen in memory with a script of input events, for tests. Rows written go straight into
// the grid (flush only counts). Waiting with a timeout when the script is empty advances the
// fake clock by the timeout and reports the time out, for up to idleLimitMs of fake time after
// the last scripted step; waiting forever with an empty script, or longer than that, throws
// ScriptExhausted, so that a test whose script has run out ends instead of hanging (a program
// with a timer would otherwise wake for it for ever).
class MemoryPlatform : public Platform {
public:
    // Thrown by waitEvent when asked to wait forever and no scripted event is left.
    class ScriptExhausted : public std::runtime_error {
    public:
        ScriptExhausted() : std::runtime_error("the scripted events have run out") {}
    };

    explicit MemoryPlatform(int columns = 80, int rows = 25);

    // Platform
    TPoint screenSize() const override { return size_; }
    void writeRow(int x, int y, const TScreenCell* cells, int count) override;
    void setCursor(TPoint position, bool visible, bool block = false) override;
    void flush() override { ++flushCount; }
    bool waitEvent(TEvent& event, int timeoutMs) override;
    void suspend() override { ++suspendCount; }
    void resume() override { ++resumeCount; }
    int runProgram(const std::vector<std::string>& argv) override;
    std::uint64_t clockMs() const override;
    int colourCount() const override { return colours; }

    // Typed keys, for this screen's script and for tests that deliver events themselves.
    // A key: a kb* code (a printable character is its own code) with modifier flags.
    static TEvent keyEvent(std::uint16_t keyCode, std::uint16_t modifiers = 0);
    // A typed character: ASCII as its key code, others as a Unicode key.
    static TEvent characterEvent(char32_t character);
    // The characters of a UTF-8 text (a byte that is no UTF-8 as the Latin-1 character that
    // it would be).
    static std::vector<TEvent> typedEvents(std::string_view text);

    // Scripting input
    void pushEvent(const TEvent& event);
    // The events of keyEvent, typedEvents and characterEvent.
    void pushKey(std::uint16_t keyCode, std::uint16_t modifiers = 0);
    void pushText(const std::string& text);
    void pushCharacter(char32_t character);
    void pushMouseDown(TPoint where, std::uint8_t buttons = mbLeftButton, std::uint16_t flags = 0);
    void pushMouseUp(TPoint where, std::uint8_t buttons = mbLeftButton);
    void pushMouseMove(TPoint where, std::uint8_t buttons = mbLeftButton);
    void pushWheel(TPoint where, std::uint8_t direction);
    // A left click: press and release at one point.
    void pushClick(TPoint where);
    void pushCommand(std::uint16_t command, void* infoPtr = nullptr);
    // When the script reaches it, the screen takes the new size and cmScreenChanged arrives.
    void pushResize(int columns, int rows);
    // Runs fn when the script reaches this point (before the next event is read).
    void pushAction(std::function<void()> fn);
    std::size_t pendingEvents() const { return steps_.size(); }

    // Reading the screen back, as a terminal shows it: a wide character whose other half was
    // drawn over is a blank (tv/platform/screen_cell.h).
    // The characters of row y from column x (count -1: to the end), in UTF-8; a wide character
    // is given once, at its left cell.
    std::string rowText(int y, int x = 0, int count = -1) const;
    // The same for cells [from, to) of any row of `width` cells (a view's, say).
    static std::string cellsText(const TScreenCell* row, int width, int from, int to);
    // The rows of a rectangle, joined with '\n'.
    std::string rectText(int x, int y, int w, int h) const;
    std::uint8_t attrAt(int x, int y) const;
    // The character of a cell (TScreenCell::rightHalf for the right cell of a wide one).
    char32_t charAt(int x, int y) const;
    // The code page 437 byte whose glyph a cell shows, 0 for a character outside the set.
    std::uint8_t glyphAt(int x, int y) const;
    TScreenCell cellAt(int x, int y) const;
    TPoint cursorPosition() const { return cursor_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool cursorBlock() const { return cursorBlock_; }

    void advanceClock(std::uint64_t ms) { clock_ += ms; }
    // Runs before each read of the clock: lets time pass (and the screen be read) inside a
    // long step that reads the clock but waits for no event.
    std::function<void()> beforeClockRead;

    // What runProgram does: gets argv, returns the status. Unset: returns 0.
    std::function<int(const std::vector<std::string>&)> programRunner;
    std::vector<std::vector<std::string>> programsRun;

    int colours = 16;
    int flushCount = 0;
    int suspendCount = 0;
    int resumeCount = 0;
    // Waits that found nothing before their timeout ran out (a zero timeout included).
    int timedWaits = 0;
    // Every call of waitEvent, and the timeout of the last one.
    int waitCalls = 0;
    int lastTimeoutMs = 0;
    // The time outs of the waits that were allowed to block (every one but zero).
    std::vector<int> blockingTimeouts;
    // How much fake time timed waits may let pass once the script has run out.
    std::uint64_t idleLimitMs = 5000;

private:
    struct Step {
        TEvent event;
        std::function<void()> action;
        bool resize = false;
        TPoint newSize;
    };

    void pushMouse(std::uint16_t what, TPoint where, std::uint8_t buttons, std::uint16_t flags);

    std::vector<TScreenCell> grid_;
    TPoint size_;
    std::deque<Step> steps_;
    TPoint cursor_;
    bool cursorVisible_ = false;
    bool cursorBlock_ = false;
    std::uint64_t clock_ = 0;
    // Fake time that timed waits let pass since the last scripted step.
    std::uint64_t idled_ = 0;
};
