/*
 * Keeps the timers unsorted, each with its absolute due time. Collecting copies and sorts the
 * expired ones before it reschedules or erases them, and the next due time is found by a scan.
 */
#include "tv/timer_queue.h"

#include <algorithm>
#include <limits>

TTimerId TTimerQueue::setTimer(std::uint64_t now, std::uint32_t timeoutMs, std::int32_t periodMs) {
    // Ids are not given again while the program runs (4 billion timers).
    if (++lastId_ == 0) {
        // 0 means no timer, so the counter skips it when it wraps.
        ++lastId_;
    }
    timers_.push_back(Timer{lastId_, now + timeoutMs, periodMs > 0 ? periodMs : -1});
    return lastId_;
}

void TTimerQueue::killTimer(TTimerId id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

std::vector<TTimerId> TTimerQueue::collectExpired(std::uint64_t now) {
    std::vector<Timer> expired;
    for (const Timer& t : timers_) {
        if (t.due <= now) {
            expired.push_back(t);
        }
    }
    // Stable, so timers due at the same moment keep the order in which they were set.
    std::stable_sort(expired.begin(), expired.end(),
                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
    std::vector<TTimerId> ids;
    for (const Timer& t : expired) {
        ids.push_back(t.id);
    }
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due > now) {
            ++it;
        } else if (it->periodMs > 0) {
            auto period = static_cast<std::uint64_t>(it->periodMs);
            // Due 100, period 30, now 170: 70 / 30 * 30 + 30 = 90, so the next time is 190, still
            // in step with the first.
            it->due += (now - it->due) / period * period + period;
            ++it;
        } else {
            it = timers_.erase(it);
        }
    }
    return ids;
}

int TTimerQueue::timeUntilNext(std::uint64_t now) const {
    if (timers_.empty()) {
        return -1;
    }
    std::uint64_t due =
        std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.due < b.due;
        })->due;
    if (due <= now) {
        return 0;
    }
    std::uint64_t left = due - now;
    return left > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(left);
}
