#include "mailbox/worker_pool.h"

#include "allocation_failure.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#ifdef __linux__
#include <sched.h>
#endif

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

namespace {

TEST(WorkerPoolTest, WaitRethrowsTheFirstOfSeveralFailuresOnce) {
    // One thread runs the tasks in the order they were handed in.
    WorkerPool pool(1);
    std::atomic<int> ran{0};
    pool.submit([&](unsigned) {
        ++ran;
        throw std::runtime_error("first");
    });
    pool.submit([&](unsigned) {
        ++ran;
        throw std::runtime_error("second");
    });
    pool.submit([&](unsigned) { ++ran; });
    try {
        pool.wait();
        ADD_FAILURE() << "no failure rethrown";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "first");
    }
    EXPECT_EQ(ran.load(), 3);
    // Given once: the next wait has nothing to rethrow.
    EXPECT_NO_THROW(pool.wait());
}

#ifdef __linux__
// The cores of a process bound to some of them, as taskset binds it, in a child so that this
// process keeps its own.
int coresWhenBoundTo(int cores) {
    return runInChild(
        [cores] {
            cpu_set_t allowed;
            CPU_ZERO(&allowed);
            if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
                return 200;
            cpu_set_t bound;
            CPU_ZERO(&bound);
            int taken = 0;
            for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
                if (CPU_ISSET(cpu, &allowed)) {
                    CPU_SET(cpu, &bound);
                    ++taken;
                }
            }
            if (taken < cores || sched_setaffinity(0, sizeof bound, &bound) != 0)
                return 201;
            return static_cast<int>(WorkerPool::availableCores());
        },
        30);
}

TEST(WorkerPoolTest, TheCoresAreThoseTheProcessIsBoundTo) {
    EXPECT_EQ(coresWhenBoundTo(1), 1);
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    const int all = CPU_COUNT(&allowed);
    EXPECT_EQ(static_cast<int>(WorkerPool::availableCores()), all);
    for (int cores : {2, 5}) {
        if (all >= cores) {
            EXPECT_EQ(coresWhenBoundTo(cores), cores);
        }
    }
}
#endif

} // namespace
