/*
 * Checks memory blocks that come from the heap when small and are mapped on huge page boundaries
 * when large, how they change owner, and an array of message records built on them. The failure
 * case runs in a child process, because a lowered limit on the address space would stay in force
 * for the tests that follow.
 */
#include "mailbox/huge_page_array.h"
#include "mailbox/huge_page_block.h"
#include "mailbox/message_info.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr std::size_t huge = HugePageBlock::hugePageSize;

std::uintptr_t address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST(HugePageBlockTest, SmallBlocksComeFromTheHeap) {
    HugePageBlock block(4096);
    ASSERT_NE(block.data(), nullptr);
    EXPECT_FALSE(block.mapped());
    EXPECT_EQ(block.size(), 4096u);
    EXPECT_EQ(address(block.data()) % alignof(std::max_align_t), 0u);
    std::memset(block.data(), 'x', block.size());
}

TEST(HugePageBlockTest, LargeBlocksLieOnHugePageBoundaries) {
#ifndef __linux__
    GTEST_SKIP() << "huge pages are asked for on Linux only";
#endif
    // The size huge + 100 shows that a mapped block may be larger than asked for, though by less
    // than 4096 bytes.
    for (std::size_t size : {huge, huge + 100, 3 * huge}) {
        SCOPED_TRACE(size);
        HugePageBlock block(size);
        ASSERT_TRUE(block.mapped());
        EXPECT_EQ(address(block.data()) % huge, 0u);
        EXPECT_GE(block.size(), size);
        EXPECT_LT(block.size(), size + 4096);
        auto* bytes = static_cast<unsigned char*>(block.data());
        bytes[0] = 1;
        bytes[size - 1] = 2;
        EXPECT_EQ(bytes[0] + bytes[size - 1], 3);
    }
}

TEST(HugePageBlockTest, MovingHandsOverTheBlock) {
    // 100 bytes come from the heap and huge is mapped, so both kinds of block are moved here.
    for (std::size_t size : {std::size_t{100}, huge}) {
        SCOPED_TRACE(size);
        HugePageBlock first(size);
        void* data = first.data();
        HugePageBlock second(std::move(first));
        EXPECT_EQ(second.data(), data);
        EXPECT_EQ(first.data(), nullptr);
        EXPECT_EQ(first.size(), 0u);
        // The target owns a block already, so the assignment has to replace one rather than fill
        // an empty object.
        HugePageBlock third(16);
        third = std::move(second);
        EXPECT_EQ(third.data(), data);
        EXPECT_EQ(second.data(), nullptr);
    }
}

// The address space that the process takes now, in bytes.
rlim_t addressSpaceInUse() {
    // The first number in statm is the size of the process in pages, hence the factor of the page
    // size.
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// Bytes the heap holds free, which a block that cannot be mapped may still come from: after
// other tests in the same process, tens of megabytes.
std::size_t freeHeapBytes() {
#ifdef __GLIBC__
    return ::mallinfo2().fordblks;
#else
    return 0;
#endif
}

TEST(HugePageBlockTest, NoRoomForTheBlockThrowsBadAlloc) {
#ifdef WQ_SANITIZED
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
    int result = runInChild(
        [] {
            // Room for a little more than one huge page: a block of three, and more than the
            // heap has free, cannot be had.
            const std::size_t tooLarge = (freeHeapBytes() / huge + 3) * huge;
            // Room for one and a half huge pages is left, while the block needs over two huge
            // pages more than the heap has free: with 5 MB free and huge pages of 2 MB it asks for
            // (2 + 3) * 2 = 10 MB.
            const rlim_t limit = addressSpaceInUse() + 3 * huge / 2;
            const rlimit space{limit, limit};
            if (::setrlimit(RLIMIT_AS, &space) != 0) {
                return 2;
            }
            try {
                HugePageBlock block(tooLarge);
                return 3;
            } catch (const std::bad_alloc&) {
            }
            // What fits is still given, aligned or from the heap.
            HugePageBlock fits(huge);
            std::memset(fits.data(), 1, fits.size());
            return 0;
        },
        30);
    EXPECT_EQ(result, 0);
}

TEST(HugePageArrayTest, HoldsDefaultRecords) {
    // The division rounds down, so the records fit in one huge page and the array maps just that
    // one.
    HugePageArray<MessageInfo> records(huge / sizeof(MessageInfo));
    EXPECT_EQ(records.size(), huge / sizeof(MessageInfo));
    for (std::size_t i : {std::size_t{0}, records.size() - 1}) {
        const MessageInfo& m = records.data()[i];
        EXPECT_EQ(m.headerOffset(), 0);
        EXPECT_FALSE(m.sender().has_value());
        EXPECT_EQ(m.loadedBodyLines(), nullptr);
    }
#ifdef __linux__
    EXPECT_EQ(records.mappedBytes(), huge);
#endif
}

} // namespace
