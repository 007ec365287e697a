#pragma once

#include "tv/event.h"

#include <cstdint>
#include <string>
#include <string_view>

// Turns the bytes a terminal sends into key and mouse events. Knows the xterm-style sequences
// (CSI and SS3, with the modifier parameter even where terminfo lacks it), Alt as an ESC prefix,
// SGR and X10 mouse reports, UTF-8 text (as Unicode characters) and the PC key codes of
// tv/keys.h. Time is passed in, so that a lone Esc and double clicks are decided without a clock.
class KeyDecoder {
public:
    // How long an incomplete sequence waits for the rest; then an ESC alone is the Esc key.
    static constexpr int escapeDelayMs = 50;
    // Two presses of one button at one place within this time make a double click.
    static constexpr int doubleClickMs = 440;

    // utf8Input: the terminal sends UTF-8; otherwise each byte from 0xA0 up is a Latin-1
    // character.
    explicit KeyDecoder(bool utf8Input = true);

    // The byte that the terminal's modes name as the suspend character (Ctrl-Z as stty sets
    // it; none when negative): typed alone it arrives as an evCommand with cmSuspend instead
    // of a key, since a raw terminal no longer turns it into the stop signal itself. Esc
    // cannot be one: it begins the sequences of other keys.
    void setSuspendByte(int byte) { suspendByte_ = byte == 0x1B ? -1 : byte; }

    // Adds bytes that arrived at nowMs.
    void feed(std::string_view bytes, std::uint64_t nowMs);
    // Takes the next complete event. An incomplete sequence counts as complete once
    // escapeDelayMs have passed since its last byte.
    bool next(TEvent& event, std::uint64_t nowMs);
    // How long the caller may wait for more input before calling next() again:
    // -1 when nothing is pending.
    int waitLimitMs(std::uint64_t nowMs) const;
    // Bytes received but not yet decoded.
    bool hasPending() const { return start_ < pending_.size(); }

private:
    enum class Outcome { Event, Ignored, NeedMore };
    struct Step {
        Outcome outcome;
        std::size_t used;
    };

    void skipOverlongRest();
    Step parse(std::string_view in, bool timedOut, TEvent& ev);
    Step parseEscape(std::string_view in, bool timedOut, TEvent& ev);
    Step parseAltPrefixed(std::string_view in, bool timedOut, TEvent& ev);
    Step parseCsi(std::string_view in, bool timedOut, TEvent& ev);
    Step parseSs3(std::string_view in, bool timedOut, TEvent& ev);
    Step parseText(std::string_view in, bool timedOut, TEvent& ev);
    static Step decodeUtf8(std::string_view in, bool timedOut, char32_t& code);
    Step parseX10Mouse(std::string_view in, bool timedOut, TEvent& ev);
    bool csiEvent(std::string_view params, char final, TEvent& ev);
    bool sgrMouse(std::string_view params, bool release, TEvent& ev);
    void mouseEvent(int code, int x, int y, bool release, TEvent& ev);
    void pressEvent(std::uint8_t button, TEvent& ev);

    std::string pending_;
    std::size_t start_ = 0; // bytes of pending_ already decoded
    std::uint64_t lastInputMs_ = 0;
    bool utf8Input_;
    int suspendByte_ = -1;
    // An over-long sequence was cut at the length limit; its rest is still to be dropped.
    bool skippingOverlong_ = false;

    std::uint8_t heldButtons_ = 0;
    std::uint8_t lastPressButton_ = 0;
    TPoint lastPressWhere_{-1, -1};
    std::uint64_t lastPressMs_ = 0;
    int clickCount_ = 0;
};
