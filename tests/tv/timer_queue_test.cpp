/*
 * Checks a timer queue that reads no clock: the tests hand it the time as plain numbers, so
 * nothing waits. Timers are set with a start time and a delay; timeUntilNext then tells the time
 * left, and collectExpired returns the ids that have run out and moves the queue on. Calls within
 * a test therefore depend on their order.
 */
#include "tv/timer_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ids = std::vector<TTimerId>;

TEST(TimerQueueTest, AOneShotTimerRunsOutOnceAtItsTime) {
    TTimerQueue timers;
    EXPECT_EQ(timers.timeUntilNext(100), -1);
    TTimerId id = timers.setTimer(100, 250);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(timers.timeUntilNext(100), 250);
    EXPECT_EQ(timers.timeUntilNext(300), 50);
    // Due at 100 + 250 = 350: one unit earlier yields nothing, the exact time does.
    EXPECT_EQ(timers.collectExpired(349), Ids{});
    EXPECT_EQ(timers.collectExpired(350), Ids{id});
    EXPECT_TRUE(timers.empty());
    EXPECT_EQ(timers.collectExpired(10000), Ids{});
}

TEST(TimerQueueTest, APeriodicTimerRunsOutEveryPeriodAndOnceAfterMissedOnes) {
    TTimerQueue timers;
    TTimerId id = timers.setTimer(0, 1000, 1000);
    EXPECT_EQ(timers.collectExpired(1000), Ids{id});
    EXPECT_EQ(timers.timeUntilNext(1000), 1000);
    EXPECT_EQ(timers.collectExpired(1999), Ids{});
    EXPECT_EQ(timers.collectExpired(2003), Ids{id});
    // The period keeps to its beat: the next is at 3000, not 3003.
    EXPECT_EQ(timers.timeUntilNext(2003), 997);
    // Busy for three and a half periods: once, then on at the beat.
    EXPECT_EQ(timers.collectExpired(6500), Ids{id});
    EXPECT_EQ(timers.timeUntilNext(6500), 500);
}

TEST(TimerQueueTest, TimersRunOutEarliestFirstAndKilledOnesNever) {
    TTimerQueue timers;
    TTimerId late = timers.setTimer(0, 300);
    TTimerId early = timers.setTimer(0, 100);
    TTimerId killed = timers.setTimer(0, 50, 50);
    TTimerId again = timers.setTimer(0, 200, 500);
    EXPECT_EQ(timers.timeUntilNext(0), 50);
    timers.killTimer(killed);
    timers.killTimer(killed);
    timers.killTimer(12345);
    EXPECT_EQ(timers.timeUntilNext(0), 100);
    // Due at 100, 200 and 300, so the order follows the times, not the insertion. The periodic one
    // is next due at 200 + 500 = 700, which leaves 300.
    EXPECT_EQ(timers.collectExpired(400), (Ids{early, again, late}));
    EXPECT_EQ(timers.timeUntilNext(400), 300);
    EXPECT_FALSE(timers.empty());
    // Every id is new.
    EXPECT_NE(late, early);
    EXPECT_NE(killed, again);
    EXPECT_GT(timers.setTimer(400, 1), again);
}

TEST(TimerQueueTest, ATimerAlreadyDueLeavesNoTimeToWait) {
    TTimerQueue timers;
    timers.setTimer(500, 0);
    EXPECT_EQ(timers.timeUntilNext(500), 0);
    EXPECT_EQ(timers.timeUntilNext(900), 0);
}

} // namespace
