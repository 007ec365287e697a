#include "mailbox/huge_page_block.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace {

#ifdef MADV_HUGEPAGE

void* mapAnonymous(std::size_t size) {
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

bool aligned(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % HugePageBlock::hugePageSize == 0;
}

// size bytes (a whole number of pages) that begin on a huge page, or null. The system often
// places a large mapping so; otherwise a larger one is cut down to the aligned part.
void* mapAligned(std::size_t size) {
    void* p = mapAnonymous(size);
    if (p == nullptr || aligned(p)) {
        return p;
    }
    ::munmap(p, size);
    std::size_t span = size + HugePageBlock::hugePageSize;
    auto* start = static_cast<char*>(mapAnonymous(span));
    if (start == nullptr) {
        return nullptr;
    }
    std::size_t head = (HugePageBlock::hugePageSize -
                        reinterpret_cast<std::uintptr_t>(start) % HugePageBlock::hugePageSize) %
                       HugePageBlock::hugePageSize;
    if (head > 0) {
        ::munmap(start, head);
    }
    if (span - head > size) {
        ::munmap(start + head + size, span - head - size);
    }
    return start + head;
}

#endif

} // namespace

HugePageBlock::HugePageBlock(std::size_t size) {
#ifdef MADV_HUGEPAGE
    if (size >= hugePageSize && size <= SIZE_MAX - 2 * hugePageSize) {
        auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        std::size_t length = (size + page - 1) / page * page;
        if (void* p = mapAligned(length)) {
            // Only a hint: without transparent huge pages the block still works.
            ::madvise(p, length, MADV_HUGEPAGE);
            mapped_ = p;
            size_ = length;
            return;
        }
    }
#endif
    // From the heap: a failure runs the new-handler (the safety pool) and may throw.
    heap_ = std::make_unique_for_overwrite<std::byte[]>(size);
    size_ = size;
}

HugePageBlock::~HugePageBlock() {
    release();
}

HugePageBlock::HugePageBlock(HugePageBlock&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)), heap_(std::move(other.heap_)),
      size_(std::exchange(other.size_, 0)) {}

HugePageBlock& HugePageBlock::operator=(HugePageBlock&& other) noexcept {
    if (this != &other) {
        release();
        mapped_ = std::exchange(other.mapped_, nullptr);
        heap_ = std::move(other.heap_);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void HugePageBlock::release() {
    if (mapped_ != nullptr) {
        ::munmap(mapped_, size_);
        mapped_ = nullptr;
    }
    heap_.reset();
    size_ = 0;
}
