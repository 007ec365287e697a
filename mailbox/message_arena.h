#pragma once

#include "mailbox/huge_page_block.h"

#include <cstddef>
#include <vector>

// The storage of the header texts and block positions of one mailbox's messages: large chunks
// that are never moved, so that a record keeps a plain pointer into them (which also works
// past 4 GiB), with no allocation and no capacity per text.
class MessageArena {
public:
    MessageArena() = default;
    MessageArena(const MessageArena&) = delete;
    MessageArena& operator=(const MessageArena&) = delete;
    MessageArena(MessageArena&&) = default;
    MessageArena& operator=(MessageArena&&) = default;

    // size contiguous bytes aligned to alignment (a power of two up to 8), valid as long as
    // the arena; a failed allocation throws std::bad_alloc and leaves the arena as it was.
    char* allocate(std::size_t size, std::size_t alignment = 1);
    // Bytes held in chunks, used or not.
    std::size_t bytesHeld() const { return held_; }
    // Bytes held outside the heap.
    std::size_t mappedBytes() const;

private:
    std::vector<HugePageBlock> chunks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t held_ = 0;
};
