// Memory that runs out while the mailbox windows load lines: a child under a small address
// space limit (RLIMIT_AS), with the program's safety pool. The sanitizers reserve far more
// address space than any such limit, so these run in the plain build only.

#include "mailbox_fixture.h"
#include "tests/support/child_process.h"

#include "tv/keys.h"
#include "tv/mem_mgr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

#ifdef WQ_SANITIZED

TEST(MemoryExhaustionTest, NeedsThePlainBuild) {
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
}

#else

using namespace views_test;

const std::string oom = "--- out of memory ---";

// The address space that the process takes now, in bytes.
rlim_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// Lets the process grow by at most `room` bytes from now on.
bool limitGrowth(rlim_t room) {
    const rlim_t limit = addressSpaceInUse() + room;
    const rlimit space{limit, limit};
    return ::setrlimit(RLIMIT_AS, &space) == 0;
}

// Memory taken so that the program finds little or none left, the way a program that grew to
// its limit would find it. Given back when the ballast goes.
class Ballast {
public:
    Ballast() { pieces_.reserve(1 << 20); }
    // Takes pieces of 1 KiB until an allocation finds none and the safety pool is given up for
    // it.
    void takeUntilLow() {
        while (!lowMemory() && pieces_.size() < pieces_.capacity())
            pieces_.push_back(std::make_unique<char[]>(1024));
    }
    // Takes all the memory there is without touching the safety pool, then gives back the
    // last `room` bytes for the program to go on with.
    void takeAllBut(std::size_t room) {
        const std::new_handler handler = std::set_new_handler(nullptr);
        for (std::size_t size = 1 << 20; size >= 1024; size /= 4) {
            try {
                while (pieces_.size() < pieces_.capacity())
                    pieces_.push_back(std::make_unique<char[]>(size));
            } catch (const std::bad_alloc&) {
            }
        }
        std::set_new_handler(handler);
        for (std::size_t freed = 0; freed < room && !pieces_.empty(); freed += 1024)
            pieces_.pop_back();
    }
    void giveBack() { pieces_.clear(); }

private:
    std::vector<std::unique_ptr<char[]>> pieces_;
};

// A mailbox whose second message has lines enough for several blocks.
std::string shortAndLong() {
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i)
        lines.push_back("line " + std::to_string(i) + " " + std::string(300, 'x'));
    return mailMessage({"Subject: A"}, {"first"}) + mailMessage({"Subject: B"}, lines);
}

// A check in the child: prints what went wrong and gives the exit code.
int fails(int code, const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    return code;
}

TEST(MemoryExhaustionTest, MemoryUsedUpGivesOutOfMemoryRowsAndTheLinesComeBackWithIt) {
    const int result = runInChild(
        [] {
            OpenedMailbox o(shortAndLong());
            MailApp& m = o.m;
            TVMemMgr::resizeSafetyPool(30720);
            if (bodyRow(m, 0) != padded("first"))
                return fails(1, "before: " + bodyRow(m, 0));
            Ballast ballast;
            if (!limitGrowth(8 << 20))
                return fails(2, "no limit");
            ballast.takeUntilLow();
            if (!lowMemory())
                return fails(3, "the pool was not touched");
            m.keys({kbCtrlRight, kbPgDn});
            for (int row : {0, 8})
                if (bodyRow(m, row) != padded(oom))
                    return fails(4, "row " + std::to_string(row) + ": " + bodyRow(m, row));
            // Memory back: the pool is made again on idle, and loads work again.
            ballast.giveBack();
            m.keys({kbCtrlLeft});
            m.keys({kbCtrlRight});
            if (lowMemory())
                return fails(5, "the pool was not made again");
            if (bodyRow(m, 0).rfind("line 0 xxx", 0) != 0)
                return fails(6, "after: " + bodyRow(m, 0));
            return 0;
        },
        60);
    EXPECT_EQ(result, 0);
}

TEST(MemoryExhaustionTest, AWindowAskedForWhenMemoryIsUsedUpGivesOutOfMemoryAndTheProgramGoesOn) {
    const int result = runInChild(
        [] {
            OpenedMailbox o(shortAndLong());
            MailApp& m = o.m;
            TVMemMgr::resizeSafetyPool(30720);
            Ballast ballast;
            if (!limitGrowth(8 << 20))
                return fails(2, "no limit");
            ballast.takeUntilLow();
            const std::string box = m.shot({kbAltH}, 0, 0, 80, 25);
            if (box.find("Out of memory.") == std::string::npos)
                return fails(3, "no box:\n" + box);
            m.keys({kbEnter});
            if (find<THeadWindow>(m) != nullptr)
                return fails(4, "a header window came up");
            // The message window still answers, with what memory allows.
            m.keys({kbCtrlRight});
            if (bodyRow(m, 0) != padded(oom))
                return fails(5, "body: " + bodyRow(m, 0));
            return 0;
        },
        60);
    EXPECT_EQ(result, 0);
}

#endif

} // namespace
