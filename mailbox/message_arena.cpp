#include "mailbox/message_arena.h"

#include <cstdint>

namespace {

// Small mailboxes keep small chunks; large ones soon reach the largest size.
constexpr std::size_t firstChunkSize = 4096;
constexpr std::size_t largestChunkSize = 256 * 1024;

} // namespace

char* MessageArena::allocate(std::size_t size, std::size_t alignment) {
    std::size_t skip =
        (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
    if (next_ == nullptr || skip + size > left_) {
        // Each chunk as large as all before it, within the bounds.
        std::size_t chunkSize = held_ < firstChunkSize     ? firstChunkSize
                                : held_ > largestChunkSize ? largestChunkSize
                                                           : held_;
        if (chunkSize < size) {
            chunkSize = size;
        }
        if (chunks_.size() == chunks_.capacity()) {
            chunks_.reserve(chunks_.empty() ? 8 : 2 * chunks_.size());
        }
        // operator new[] of char is aligned for every fundamental type.
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(chunkSize));
        next_ = chunks_.back().get();
        left_ = chunkSize;
        held_ += chunkSize;
        skip = 0;
    }
    char* block = next_ + skip;
    next_ = block + size;
    left_ -= skip + size;
    return block;
}
