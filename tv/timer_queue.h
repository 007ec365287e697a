#pragma once

#include <cstdint>
#include <vector>

// A timer's number; 0 is no timer.
using TTimerId = std::uint32_t;

// The event loop's timers: each runs out once after its time and then, when it has a period,
// again every period. Times are the platform clock's milliseconds.
class TTimerQueue {
public:
    // A periodic timer when periodMs is positive, else one that runs out once.
    TTimerId setTimer(std::uint64_t now, std::uint32_t timeoutMs, std::int32_t periodMs = -1);
    // Unknown or spent ids are ignored.
    void killTimer(TTimerId id);
    // The timers that have run out by now, the earliest first. A periodic timer is set again a
    // whole number of periods on, to the first time after now: one that missed several periods
    // (the program was busy) runs out once. Others are gone.
    std::vector<TTimerId> collectExpired(std::uint64_t now);
    // Milliseconds from now until the next timer runs out, 0 when one already has; -1 with
    // no timer.
    int timeUntilNext(std::uint64_t now) const;
    bool empty() const { return timers_.empty(); }

private:
    struct Timer {
        TTimerId id;
        std::uint64_t due;
        std::int32_t periodMs;
    };

    std::vector<Timer> timers_;
    TTimerId lastId_ = 0;
};
