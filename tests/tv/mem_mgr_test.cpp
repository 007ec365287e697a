#include "tv/mem_mgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class MemMgrTest : public ::testing::Test {
protected:
    void TearDown() override { TVMemMgr::resizeSafetyPool(TVMemMgr::defaultSafetyPoolSize); }
};

// What operator new does when malloc finds nothing: it calls the installed handler.
void runNewHandler() {
    std::new_handler handler = std::get_new_handler();
    ASSERT_NE(handler, nullptr);
    handler();
}

TEST_F(MemMgrTest, DefaultPoolIsInPlaceFromTheStart) {
    EXPECT_EQ(TVMemMgr::safetyPoolSize(), 4096u);
    EXPECT_FALSE(TVMemMgr::safetyPoolExhausted());
    EXPECT_FALSE(lowMemory());
    EXPECT_NE(std::get_new_handler(), nullptr);
}

TEST_F(MemMgrTest, ResizeKeepsTheNewSize) {
    TVMemMgr::resizeSafetyPool(30720);
    EXPECT_EQ(TVMemMgr::safetyPoolSize(), 30720u);
    EXPECT_FALSE(lowMemory());
}

TEST_F(MemMgrTest, FailedAllocationReleasesThePoolOnce) {
    TVMemMgr::resizeSafetyPool(30720);
    runNewHandler();
    EXPECT_TRUE(TVMemMgr::safetyPoolExhausted());
    EXPECT_TRUE(lowMemory());
    // With the pool gone the next failure is passed on as std::bad_alloc.
    EXPECT_THROW(std::get_new_handler()(), std::bad_alloc);
    EXPECT_TRUE(lowMemory());
}

TEST_F(MemMgrTest, RestoreMakesThePoolAgainWithTheKeptSize) {
    TVMemMgr::resizeSafetyPool(30720);
    runNewHandler();
    ASSERT_TRUE(lowMemory());
    TVMemMgr::restoreSafetyPool();
    EXPECT_FALSE(lowMemory());
    EXPECT_EQ(TVMemMgr::safetyPoolSize(), 30720u);
    // The restored pool rescues one more failure.
    runNewHandler();
    EXPECT_TRUE(lowMemory());
}

TEST_F(MemMgrTest, RestoreWithThePoolInPlaceChangesNothing) {
    TVMemMgr::restoreSafetyPool();
    EXPECT_FALSE(lowMemory());
    EXPECT_EQ(TVMemMgr::safetyPoolSize(), 4096u);
}

TEST_F(MemMgrTest, ResizeAfterExhaustionMakesAFreshPool) {
    runNewHandler();
    ASSERT_TRUE(lowMemory());
    TVMemMgr::resizeSafetyPool(8192);
    EXPECT_FALSE(lowMemory());
    EXPECT_EQ(TVMemMgr::safetyPoolSize(), 8192u);
}

TEST_F(MemMgrTest, ZeroSizedPoolIsNeverLowAndRescuesNothing) {
    TVMemMgr::resizeSafetyPool(0);
    EXPECT_FALSE(lowMemory());
    EXPECT_THROW(std::get_new_handler()(), std::bad_alloc);
    EXPECT_FALSE(lowMemory());
}

TEST_F(MemMgrTest, ReplacedHandlerIsPutBackByRestore) {
    std::set_new_handler(nullptr);
    TVMemMgr::restoreSafetyPool();
    EXPECT_NE(std::get_new_handler(), nullptr);
}

#ifndef WQ_SANITIZED

TEST_F(MemMgrTest, AllocationThatCannotBeMetThrowsAndLeavesLowMemory) {
    volatile std::size_t impossible = std::size_t{1} << 62;
    EXPECT_THROW(::operator delete(::operator new(impossible)), std::bad_alloc);
    EXPECT_TRUE(lowMemory());
}

#ifdef __linux__
long addressSpaceBytes() {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return -1;
    }
    if (std::fscanf(statm, "%ld", &pages) != 1) {
        pages = -1;
    }
    std::fclose(statm);
    return pages < 0 ? -1 : pages * sysconf(_SC_PAGESIZE);
}

// In a child under an address-space limit: the allocation does not fit until the pool gives
// its memory back, then it succeeds and the low-memory state is on.
TEST_F(MemMgrTest, PoolReleaseLetsTheFailingAllocationSucceed) {
    constexpr long mib = 1024 * 1024;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TVMemMgr::resizeSafetyPool(64 * mib);
        long used = addressSpaceBytes();
        if (used < 0) {
            _exit(10);
        }
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(used + 16 * mib);
        if (setrlimit(RLIMIT_AS, &limit) != 0) {
            _exit(11);
        }
        if (lowMemory()) {
            _exit(12);
        }
        try {
            // A direct call of operator new, which the compiler may not leave out.
            void* block = ::operator new(32 * mib);
            ::operator delete(block);
        } catch (const std::bad_alloc&) {
            _exit(13);
        }
        _exit(lowMemory() ? 0 : 14);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

#endif

} // namespace

namespace {

// Threads that run out of memory together: one of them gets the pool, the others fail, and
// the pool is freed once (a second free would be caught by the sanitizers).
TEST(MemMgrThreadsTest, PoolIsGivenBackOnceWhenThreadsFailTogether) {
    for (int round = 0; round < 20; ++round) {
        TVMemMgr::resizeSafetyPool(30720);
        std::atomic<int> released{0};
        std::atomic<int> failed{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&] {
                while (!go) {
                }
                try {
                    std::get_new_handler()();
                    ++released;
                } catch (const std::bad_alloc&) {
                    ++failed;
                }
            });
        }
        go = true;
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(released, 1);
        EXPECT_EQ(failed, 7);
        EXPECT_TRUE(lowMemory());
    }
    TVMemMgr::resizeSafetyPool(TVMemMgr::defaultSafetyPoolSize);
}

} // namespace
