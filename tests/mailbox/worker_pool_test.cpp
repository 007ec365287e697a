#include "mailbox/worker_pool.h"

#include "allocation_failure.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

namespace {

// A body that is running when forEach is left would work on forEach's own state after it is
// gone. The body here stays in its first call until forEach has returned, or for a second at
// the most, and records whether it was still running then.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool returned = false;
    bool ranAfterReturn = false;

    void body() {
        std::unique_lock<std::mutex> lock(mutex);
        started = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(1), [this] { return returned; });
        ranAfterReturn = ranAfterReturn || returned;
    }
    // Run by the failing allocation: lets the first task reach its body before the failure.
    void awaitStart() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(1), [this] { return started; });
    }
    void markReturned() {
        std::lock_guard<std::mutex> lock(mutex);
        returned = true;
        changed.notify_all();
    }
};

Gate* gate = nullptr;

void startThenFail() {
    std::set_new_handler(nullptr); // the next try throws
    gate->awaitStart();
}

} // namespace

TEST(WorkerPoolTest, AnAllocationFailureWhileTasksAreHandedOutReturnsOnlyOnceNoBodyRuns) {
    if (!allocation_failure::available()) {
        GTEST_SKIP() << "the sanitizers replace the allocator";
    }
    bool failedAfterAStart = false;
    for (long n = 1; n < 50; ++n) {
        WorkerPool pool(2);
        Gate thisGate;
        gate = &thisGate;
        const std::function<void(std::size_t, unsigned)> body = [](std::size_t, unsigned) {
            gate->body();
        };
        std::new_handler previous = std::set_new_handler(startThenFail);
        allocation_failure::failAt(n, false);
        bool threw = false;
        try {
            pool.forEach(2, body);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        allocation_failure::disarm();
        std::set_new_handler(previous);
        thisGate.markReturned();
        pool.wait();
        EXPECT_FALSE(thisGate.ranAfterReturn) << "failing allocation " << n;
        failedAfterAStart = failedAfterAStart || (threw && thisGate.started);
        if (!threw) {
            break;
        }
    }
    gate = nullptr;
    EXPECT_TRUE(failedAfterAStart) << "no allocation failed while a task was running";
}
