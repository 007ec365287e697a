// libFuzzer target: any bytes from the terminal, also key and mouse sequences cut at any byte.
// Two decoders get the same bytes, one in whole chunks, one cut into pieces that arrive at
// the same moment: they must give the same events, every event must be well formed, and once
// the Esc delay has passed nothing may stay pending.

#include "fuzz_check.h"
#include "tv/keys.h"
#include "tv/platform/key_decoder.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Sequences that terminals send, so that the fuzzer starts from real ones.
constexpr std::array<std::string_view, 12> knownKeys = {
    "\x1b[1;5A", "\x1b[15;2~",   "\x1bOP", "\x1b[[A",      "\x1bx",      "\x1b\x1b[C",
    "\xc3\xa9",  "\xe2\x94\x82", "\x1b[Z", "\x1b[27;5;9~", "\x1b[97;3u", "\x1bO5Q"};

// One decoder with all it has produced so far. The target keeps two of these and compares their
// event lists at the end.
struct Decoded {
    KeyDecoder decoder;
    std::vector<TEvent> events;
    std::size_t bytesFed = 0;

    // Takes events until the decoder has none left at this time. It is also needed without new
    // bytes, since a waiting Esc can be settled by the passing of time alone.
    void drain(std::uint64_t now) {
        TEvent event;
        while (decoder.next(event, now)) {
            events.push_back(event);
        }
    }
    void feed(std::string_view bytes, std::uint64_t now) {
        decoder.feed(bytes, now);
        bytesFed += bytes.size();
        drain(now);
    }
};

// Builds a mouse report in one of three encodings: decimal fields ending in M or m, three raw
// bytes, or decimal fields with 32 added to the code. Positions may be 0 although terminals count
// from 1, which puts the check for negative positions to work.
std::string mouseReport(FuzzedDataProvider& input) {
    const int code = input.ConsumeIntegralInRange(0, 255);
    const int x = input.ConsumeIntegralInRange(0, 400);
    const int y = input.ConsumeIntegralInRange(0, 400);
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return "\x1b[<" + std::to_string(code) + ";" + std::to_string(x) + ";" + std::to_string(y) +
               (input.ConsumeBool() ? "M" : "m");
    case 1:
        // Each value has to fit one byte from 32 to 255, hence the remainder: x = 400 gives 400 %
        // 224 = 176 and is sent as 208.
        return std::string("\x1b[M") + static_cast<char>(32 + code % 224) +
               static_cast<char>(32 + x % 224) + static_cast<char>(32 + y % 224);
    default:
        return "\x1b[" + std::to_string(code + 32) + ";" + std::to_string(x) + ";" +
               std::to_string(y) + "M";
    }
}

std::string nextChunk(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return input.ConsumeRandomLengthString(80);
    case 1:
        return mouseReport(input);
    default:
        return std::string(
            knownKeys[input.ConsumeIntegralInRange<std::size_t>(0, knownKeys.size() - 1)]);
    }
}

// Feeds the chunk in up to four pieces, all with the same time. If the clock moved between pieces,
// a sequence cut behind its Esc could rightly be decoded as a lone Esc, and the comparison with
// the uncut decoder would mean nothing.
void feedInPieces(Decoded& target, std::string_view chunk, FuzzedDataProvider& input,
                  std::uint64_t now) {
    const int cuts = input.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < cuts && !chunk.empty(); ++i) {
        // A cut at 0 or at the very end is allowed, so the decoder is also fed empty pieces. For
        // "\x1bOP", a cut at 1 feeds "\x1b" and leaves "OP".
        const auto at = input.ConsumeIntegralInRange<std::size_t>(0, chunk.size());
        target.feed(chunk.substr(0, at), now);
        chunk.remove_prefix(at);
    }
    target.feed(chunk, now);
}

void requireWellFormed(const TEvent& e) {
    const bool mouse = e.what == evMouseDown || e.what == evMouseUp || e.what == evMouseMove ||
                       e.what == evMouseWheel;
    require(mouse || e.what == evKeyDown, "only key and mouse events");
    if (e.what == evKeyDown) {
        require(e.keyDown.keyCode != kbNoKey || e.keyDown.character != 0,
                "a key has a code or a character");
        // Character 0 marks a key that typed nothing; such a key must then have a key code, as the
        // check above demands.
        require(e.keyDown.character == 0 || e.keyDown.character >= 0x20,
                "no control character as a typed character");
        return;
    }
    require(e.mouse.where.x >= 0 && e.mouse.where.y >= 0, "mouse positions are on the screen");
    if (e.what == evMouseWheel) {
        require(e.mouse.wheel == mwUp || e.mouse.wheel == mwDown || e.mouse.wheel == mwLeft ||
                    e.mouse.wheel == mwRight,
                "a wheel event has one direction");
    }
}

// The event type decides which fields are compared: the key fields for a key press, the mouse
// fields for everything else.
bool sameEvent(const TEvent& a, const TEvent& b) {
    if (a.what != b.what) {
        return false;
    }
    if (a.what == evKeyDown) {
        return a.keyDown.keyCode == b.keyDown.keyCode && a.keyDown.charCode == b.keyDown.charCode &&
               a.keyDown.controlKeyState == b.keyDown.controlKeyState &&
               a.keyDown.character == b.keyDown.character;
    }
    return a.mouse.where == b.mouse.where && a.mouse.eventFlags == b.mouse.eventFlags &&
           a.mouse.controlKeyState == b.mouse.controlKeyState &&
           a.mouse.buttons == b.mouse.buttons && a.mouse.wheel == b.mouse.wheel;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Decoded whole;
    Decoded cut;
    // A simulated clock in milliseconds: pauses only add to it, so nothing really waits and an
    // input gives the same run each time.
    std::uint64_t now = 1000;
    while (input.remaining_bytes() > 0) {
        // This choice takes a byte from the input on every pass, so the loop ends even when the
        // chunk it leads to is empty.
        if (input.ConsumeIntegralInRange(0, 3) == 0) {
            // A pause, sometimes longer than the Esc delay or a double click.
            now += input.ConsumeIntegralInRange(0, 600);
            // Both decoders must see the pause at the same time, or their timeouts would differ.
            whole.drain(now);
            cut.drain(now);
            continue;
        }
        const std::string chunk = nextChunk(input);
        whole.feed(chunk, now);
        feedInPieces(cut, chunk, input, now);
        const int limit = whole.decoder.waitLimitMs(now);
        require(limit >= -1 && limit <= KeyDecoder::escapeDelayMs, "wait limit within the delay");
    }
    // The last chunk may have left a sequence unfinished at the current time, so the full delay is
    // added before the final drain.
    now += KeyDecoder::escapeDelayMs;
    whole.drain(now);
    cut.drain(now);
    require(!whole.decoder.hasPending() && !cut.decoder.hasPending(),
            "nothing pending after the Esc delay");
    require(whole.events.size() <= whole.bytesFed, "no event without a byte");
    // The sizes must match before the loop below uses one index for both lists.
    require(whole.events.size() == cut.events.size(), "cut input gives as many events");
    for (std::size_t i = 0; i < whole.events.size(); ++i) {
        requireWellFormed(whole.events[i]);
        require(sameEvent(whole.events[i], cut.events[i]), "cut input gives the same events");
    }
    return 0;
}
