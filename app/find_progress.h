#pragma once

#include <cstdint>

class TCancellableProgressBox;
class TProgram;
struct TEvent;

// Waits for a Find that its workers go on with, keeping the screen alive: once it has taken
// half a second, a box with the share of the bodies read so far and a Cancel button, drawn
// again between the workers' steps. Esc, at any time, and the box's Cancel (a click, or Enter
// or Space, the keys of its one button) stop the search. Every other key and click meanwhile
// is kept and handled after the search, in order; a change of the screen's size is followed
// at once. The box is gone when this ends.
class FindProgress {
public:
    static constexpr std::uint64_t showAfterMs = 500;
    // How long one wait for the workers lasts before the input is read again.
    static constexpr int stepMs = 20;

    explicit FindProgress(TProgram& application);
    ~FindProgress();
    FindProgress(const FindProgress&) = delete;
    FindProgress& operator=(const FindProgress&) = delete;

    // True when the search came to its end, false when it was stopped. The search waits with
    // waitFor(ms), true once it has ended, stops with cancel() and tells bytesDone() of
    // bytesTotal(); what its waitFor throws comes through.
    template <typename Search>
    bool wait(Search& search) {
        for (;;) {
            if (readInput()) {
                search.cancel();
                while (!search.waitFor(stepMs)) {
                }
                return false;
            }
            if (search.waitFor(stepMs)) {
                return true;
            }
            if (due()) {
                show(search.bytesDone(), search.bytesTotal());
            }
        }
    }

private:
    // Reads the input that waits; true when it asks to stop.
    bool readInput();
    bool stops(const TEvent& event) const;
    bool due() const;
    void show(std::int64_t done, std::int64_t total);

    TProgram& application_;
    std::uint64_t startMs_;
    TCancellableProgressBox* box_ = nullptr;
    bool failed_ = false;
};
