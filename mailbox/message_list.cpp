/*
 * Stores message records in fixed-size chunks, so that growing adds chunks instead of copying
 * records. append calls addBlock when the next position falls past the last chunk; truncate
 * empties records but keeps their chunks for later appends. Several arenas belong to the list, and
 * its arena totals add them all up.
 */
#include "mailbox/message_list.h"

#include <algorithm>

void MessageList::append(MessageInfo&& record) {
    auto position = static_cast<std::uint32_t>(count_);
    if (chunks_.size() == (position >> chunkShift)) {
        addBlock();
    }
    stored(position) = std::move(record);
    // Counted last, so a failing addBlock leaves the list as it was.
    ++count_;
}

// Everything that can fail comes before the first change.
void MessageList::addBlock() {
    std::size_t chunks = chunks_.size() >= hugeBlocksFrom ? hugeBlockChunks : 1;
    if (chunks_.capacity() < chunks_.size() + chunks) {
        chunks_.reserve(std::max(2 * chunks_.capacity(), chunks_.size() + chunks));
    }
    if (blocks_.size() == blocks_.capacity()) {
        blocks_.reserve(blocks_.empty() ? 16 : 2 * blocks_.size());
    }
    HugePageArray<MessageInfo> block(chunks * chunkSize);
    for (std::size_t i = 0; i < chunks; ++i) {
        chunks_.push_back(block.data() + i * chunkSize);
    }
    // chunks_ already points into the block, so moving it must leave the records at their
    // addresses.
    blocks_.push_back(std::move(block));
}

std::size_t MessageList::recordBytes() const {
    return chunks_.size() * chunkSize * sizeof(MessageInfo) +
           order_.capacity() * sizeof(std::uint32_t);
}

std::size_t MessageList::mappedBytes() const {
    std::size_t bytes = arena_.mappedBytes();
    for (const MessageArena& arena : helperArenas_) {
        bytes += arena.mappedBytes();
    }
    for (const HugePageArray<MessageInfo>& block : blocks_) {
        bytes += block.mappedBytes();
    }
    return bytes;
}

void MessageList::addArenas(unsigned count) {
    helperArenas_.reserve(count);
    while (helperArenas_.size() < count) {
        helperArenas_.emplace_back();
    }
}

void MessageList::truncate(std::int32_t count) {
    for (std::int32_t i = count; i < count_; ++i) {
        // Assigning an empty record frees the loaded lines of the old one; its texts stay in their
        // arena.
        stored(static_cast<std::uint32_t>(i)) = MessageInfo();
    }
    if (count < count_) {
        count_ = count;
        // order_ holds record positions, so those cut off must go; the others keep their sequence.
        std::erase_if(order_, [count](std::uint32_t position) {
            return position >= static_cast<std::uint32_t>(count);
        });
    }
}

std::size_t MessageList::arenaBytes() const {
    std::size_t bytes = arena_.bytesHeld();
    for (const MessageArena& arena : helperArenas_) {
        bytes += arena.bytesHeld();
    }
    return bytes;
}
