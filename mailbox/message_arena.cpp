#include "mailbox/message_arena.h"

#include <cstdint>

namespace {

// Small mailboxes keep small chunks, large ones soon reach 256 KiB. Once an arena holds 8 MiB,
// its chunks are huge pages: the unused part of the last one, resident all the same, is then
// little beside what the arena holds.
constexpr std::size_t firstChunkSize = 4096;
constexpr std::size_t largestSmallChunkSize = 256 * 1024;
constexpr std::size_t hugeChunksFrom = 8 << 20;

} // namespace

char* MessageArena::allocate(std::size_t size, std::size_t alignment) {
    std::size_t skip =
        (alignment - (reinterpret_cast<std::uintptr_t>(next_) & (alignment - 1))) & (alignment - 1);
    if (next_ == nullptr || skip + size > left_) {
        // Each chunk as large as all before it, within the bounds.
        std::size_t chunkSize = held_ < firstChunkSize          ? firstChunkSize
                                : held_ >= hugeChunksFrom       ? HugePageBlock::hugePageSize
                                : held_ > largestSmallChunkSize ? largestSmallChunkSize
                                                                : held_;
        if (chunkSize < size) {
            chunkSize = size;
        }
        if (chunks_.size() == chunks_.capacity()) {
            chunks_.reserve(chunks_.empty() ? 8 : 2 * chunks_.size());
        }
        chunks_.emplace_back(chunkSize);
        next_ = static_cast<char*>(chunks_.back().data());
        left_ = chunkSize;
        held_ += chunkSize;
        skip = 0;
    }
    char* block = next_ + skip;
    next_ = block + size;
    left_ -= skip + size;
    return block;
}

std::size_t MessageArena::mappedBytes() const {
    std::size_t bytes = 0;
    for (const HugePageBlock& chunk : chunks_) {
        bytes += chunk.mapped() ? chunk.size() : 0;
    }
    return bytes;
}
