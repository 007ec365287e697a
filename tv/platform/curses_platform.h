#pragma once

#include "tv/platform/key_decoder.h"
#include "tv/platform/platform.h"
#include "tv/platform/screen_buffer.h"

#include <deque>
#include <memory>

struct screen; // curses' SCREEN, kept out of this header
class TerminalWriter;

// The real terminal. ncursesw sets it up (its terminfo entry, modes, the alternate screen) and
// gives it back; the changed cells go out by TerminalWriter, from the entry's own strings, in
// one write a flush. Input is read as raw bytes from standard input and decoded by KeyDecoder,
// so that every key and mouse report is understood the same way whatever the terminfo entry
// says. Only one may exist at a time: it owns the terminal
// and restores it on every way out (destruction, exit, an uncaught exception, a fatal signal).
class CursesPlatform : public Platform {
public:
    // Takes over the terminal. Throws std::runtime_error when standard input or output is no
    // terminal or curses does not know the terminal, std::logic_error for a second instance.
    // asciiOnly shows the ASCII stand-ins and line drawing even where UTF-8 could be used
    // (what a system without any UTF-8 locale gets).
    explicit CursesPlatform(bool asciiOnly = false);
    ~CursesPlatform() override;
    CursesPlatform(const CursesPlatform&) = delete;
    CursesPlatform& operator=(const CursesPlatform&) = delete;

    TPoint screenSize() const override;
    void writeRow(int x, int y, const TScreenCell* cells, int count) override;
    void setCursor(TPoint position, bool visible, bool block = false) override;
    void flush() override;
    bool waitEvent(TEvent& event, int timeoutMs) override;
    void suspend() override;
    void resume() override;
    int runProgram(const std::vector<std::string>& argv) override;
    std::uint64_t clockMs() const override;
    int colourCount() const override;

    // The screen shows UTF-8 glyphs (otherwise ASCII stand-ins and line drawing).
    bool usesUtf8() const { return utf8_; }

private:
    void chooseLocale(bool asciiOnly);
    void armRescue();
    void startColours();
    bool updateSize();
    void followSize();
    void queueCommand(std::uint16_t command);
    void setMouse(bool on);
    void waitForInput(int timeoutMs);
    void takeScreenBack();
    void stopAsJob();
    void readInput();

    screen* screen_ = nullptr;
    ScreenBuffer buffer_;
    bool repaintAll_ = true;
    TPoint cursorPosition_;
    bool cursorVisible_ = false;
    bool cursorBlock_ = false;
    int colours_ = 0;
    bool utf8_ = false;
    bool mouse_ = false;
    bool suspended_ = false;
    bool inputClosed_ = false;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    KeyDecoder decoder_;
    std::unique_ptr<TerminalWriter> writer_;
    std::deque<TEvent> queued_;
};

// The platform of a real run.
std::unique_ptr<Platform> makeCursesPlatform();
