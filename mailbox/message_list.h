#pragma once

#include "mailbox/huge_page_array.h"
#include "mailbox/message_arena.h"
#include "mailbox/message_info.h"

#include <cstdint>
#include <memory>
#include <vector>

// The records of one mailbox with the arena of their texts and block positions. Records lie
// in chunks that never move, so growing the list copies no record and never needs room for
// two copies of it; an order, once set, maps each index to a record. Once the list holds 8 MiB
// of records, chunks come eight at a time, 2 MiB on a huge page.
class MessageList {
public:
    static constexpr std::uint32_t chunkShift = 12; // 4096 records, 256 KiB a chunk
    static constexpr std::uint32_t chunkSize = 1u << chunkShift;

    std::int32_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // The record at an index of the order (in file order until setOrder); index below size().
    MessageInfo& at(std::int32_t index) { return stored(ordered(index)); }
    const MessageInfo& at(std::int32_t index) const { return stored(ordered(index)); }
    // The position in file order of the record at an index of the order.
    std::uint32_t positionOf(std::int32_t index) const { return ordered(index); }
    // The record at a position in file order, whatever the order.
    MessageInfo& inFileOrder(std::uint32_t position) { return stored(position); }
    const MessageInfo& inFileOrder(std::uint32_t position) const { return stored(position); }

    // Moves the record in at the end of the file order. May throw std::bad_alloc, leaving
    // the list as it was.
    void append(MessageInfo&& record);
    // order[i] is the file-order position of the record at index i; a permutation of all.
    void setOrder(std::vector<std::uint32_t> order) { order_ = std::move(order); }
    // The positions in file order of the records by index; empty while that is the file order.
    const std::vector<std::uint32_t>& order() const { return order_; }

    // The arena of the scan's own thread.
    MessageArena& arena() { return arena_; }
    // An arena for each of `count` helping threads, made before they start: arena(i) for i
    // from 1. Arenas made for an earlier scan serve again.
    void addArenas(unsigned count);
    MessageArena& arena(unsigned index) { return index == 0 ? arena_ : helperArenas_[index - 1]; }
    // Drops the records from count on, in file order; an order set keeps the others in it.
    void truncate(std::int32_t count);
    // Bytes held by the arenas, used or not, for the benchmarks.
    std::size_t arenaBytes() const;
    // Bytes of the record chunks and of the order, for the benchmarks.
    std::size_t recordBytes() const;
    // Bytes of the records and arenas that lie outside the heap, for the benchmarks.
    std::size_t mappedBytes() const;

private:
    std::uint32_t ordered(std::int32_t index) const {
        auto i = static_cast<std::uint32_t>(index);
        return order_.empty() ? i : order_[i];
    }
    MessageInfo& stored(std::uint32_t position) {
        return chunks_[position >> chunkShift][position & (chunkSize - 1)];
    }
    const MessageInfo& stored(std::uint32_t position) const {
        return chunks_[position >> chunkShift][position & (chunkSize - 1)];
    }

    // Chunks of records a block holds once the list is large: a huge page of records. The
    // unused part of the last one, resident all the same, is then little beside the rest.
    static constexpr std::size_t
        hugeBlockChunks = HugePageBlock::hugePageSize / (chunkSize * sizeof(MessageInfo)) > 0
                              ? HugePageBlock::hugePageSize / (chunkSize * sizeof(MessageInfo))
                              : 1;
    static constexpr std::size_t hugeBlocksFrom =
        (std::size_t{8} << 20) / (chunkSize * sizeof(MessageInfo));

    void addBlock();

    std::vector<MessageInfo*> chunks_;
    std::vector<HugePageArray<MessageInfo>> blocks_;
    std::int32_t count_ = 0;
    std::vector<std::uint32_t> order_;
    MessageArena arena_;
    std::vector<MessageArena> helperArenas_;
};
