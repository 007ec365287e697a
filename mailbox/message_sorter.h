#pragma once

#include "mailbox/sort_entry.h"

#include <cstdint>
#include <vector>

class MessageList;
class WorkerPool;

// Entries [lo, hi) that agree on every digit before place.
struct SortTask {
    std::uint32_t lo;
    std::uint32_t hi;
    SortPlace place;
    bool digitsReady = false; // the entries already hold the digits of place
};

// Sorts runs of sort entries into an order of the messages: a radix sort of one digit, then
// each group of equal digits by the digits after it, until the digits differ. The entries'
// scratch is the same range of a second array. With a pool, large groups are sorted by other
// workers; the caller waits for the pool.
class MessageSorter {
public:
    MessageSorter(const MessageList& messages, SortEntry* entries, SortEntry* scratch,
                  WorkerPool* pool, MessageOrder order = MessageOrder::classic);

    // Sorts the task's entries, which end up in the entries' array.
    void run(const SortTask& first);

private:
    void step(const SortTask& task);
    // Gives each entry its digit at place; while all are equal, moves on to the next place.
    SortPlace digitsFrom(SortEntry* entries, std::uint32_t count, SortPlace place,
                         bool digitsReady) const;
    void compareSort(SortEntry* entries, std::uint32_t count, SortPlace place) const;
    void follow(const SortTask& task);

    const MessageList& messages_;
    SortEntry* entries_;
    SortEntry* scratch_;
    WorkerPool* pool_;
    MessageOrder order_;
    std::vector<SortTask> stack_;
};
