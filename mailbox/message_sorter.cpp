/*
 * Sorts entries by one 64-bit digit at a time, most significant place first. The run loop takes
 * ranges from a stack, and step picks a method by size: direct comparison for the smallest,
 * std::sort on the digits for middling ones, a byte-wise radix sort for the rest. Ranges still
 * tied go through follow, back onto the stack or to the pool. Ranges waiting at one time never
 * overlap, so workers share both arrays without a lock.
 */
#include "mailbox/message_sorter.h"

#include "mailbox/message_info.h"
#include "mailbox/message_list.h"
#include "mailbox/worker_pool.h"

#include <algorithm>
#include <utility>

namespace {

// Below this many entries a comparison sort costs less than a radix pass.
constexpr std::uint32_t radixFrom = 256;
// Below this many the entries' values are compared directly.
constexpr std::uint32_t compareBelow = 24;
// From this many a group of equal digits is sorted by another worker.
constexpr std::uint32_t handOutFrom = 8192;

// LSD radix sort of the digits, one byte a pass; passes where every digit has the same byte
// are skipped. Leaves the result in entries.
void radixSort(SortEntry* entries, SortEntry* scratch, std::uint32_t count) {
    // One pass counts all eight bytes; the counts stay valid because later passes only reorder the
    // entries.
    std::uint32_t counts[8][256] = {};
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t digit = entries[i].digit;
        for (int b = 0; b < 8; ++b) {
            ++counts[b][(digit >> (8 * b)) & 0xFF];
        }
    }
    SortEntry* from = entries;
    SortEntry* to = scratch;
    for (int b = 0; b < 8; ++b) {
        std::uint32_t* bucket = counts[b];
        if (bucket[(from[0].digit >> (8 * b)) & 0xFF] == count) {
            continue;
        }
        // Counts become start offsets: 3, 0, 2 turn into 0, 3, 3.
        std::uint32_t sum = 0;
        for (int v = 0; v < 256; ++v) {
            std::uint32_t c = bucket[v];
            bucket[v] = sum;
            sum += c;
        }
        // Going forward keeps equal bytes in the order of the earlier passes, on which the whole
        // sort relies.
        for (std::uint32_t i = 0; i < count; ++i) {
            to[bucket[(from[i].digit >> (8 * b)) & 0xFF]++] = from[i];
        }
        std::swap(from, to);
    }
    // After an odd number of passes the result lies in scratch.
    if (from != entries) {
        std::copy(from, from + count, entries);
    }
}

} // namespace

MessageSorter::MessageSorter(const MessageList& messages, SortEntry* entries, SortEntry* scratch,
                             WorkerPool* pool, MessageOrder order)
    : messages_(messages), entries_(entries), scratch_(scratch), pool_(pool), order_(order) {}

void MessageSorter::run(const SortTask& first) {
    stack_.clear();
    stack_.push_back(first);
    while (!stack_.empty()) {
        SortTask task = stack_.back();
        stack_.pop_back();
        step(task);
    }
}

void MessageSorter::step(const SortTask& task) {
    std::uint32_t count = task.hi - task.lo;
    SortEntry* entries = entries_ + task.lo;
    if (count < 2) {
        return;
    }
    if (count < compareBelow) {
        compareSort(entries, count, task.place);
        return;
    }
    // The place returned may lie beyond the task's, so the groups below must continue from it.
    SortPlace place = digitsFrom(entries, count, task.place, task.digitsReady);
    if (count < radixFrom) {
        std::sort(entries, entries + count,
                  [](const SortEntry& a, const SortEntry& b) { return a.digit < b.digit; });
    } else {
        radixSort(entries, scratch_ + task.lo, count);
    }
    if (place.level == SortLevel::position) {
        return; // positions differ: no two messages are equal
    }
    for (std::uint32_t a = 0; a < count;) {
        std::uint32_t b = a + 1;
        while (b < count && entries[b].digit == entries[a].digit) {
            ++b;
        }
        // With lo 100 and digits 5, 5, 7, the range 100 to 102 is sorted further, while the 7
        // already stands where it belongs.
        if (b - a > 1) {
            follow(SortTask{task.lo + a, task.lo + b,
                            SortEntry::placeAfter(place, entries[a].digit, order_), false});
        }
        a = b;
    }
}

SortPlace MessageSorter::digitsFrom(SortEntry* entries, std::uint32_t count, SortPlace place,
                                    bool digitsReady) const {
    for (;;) {
        std::uint64_t differing = 0;
        if (digitsReady) {
            for (std::uint32_t i = 1; i < count; ++i) {
                // Stays 0 only if every digit equals the first one.
                differing |= entries[i].digit ^ entries[0].digit;
            }
        } else {
            entries[0].digit = entries[0].digitAt(place, messages_, order_);
            for (std::uint32_t i = 1; i < count; ++i) {
                entries[i].digit = entries[i].digitAt(place, messages_, order_);
                differing |= entries[i].digit ^ entries[0].digit;
            }
        }
        if (differing != 0 || place.level == SortLevel::position) {
            return place;
        }
        place = SortEntry::placeAfter(place, entries[0].digit, order_);
        // The entries hold the digits of the place just passed, so the next round must compute new
        // ones.
        digitsReady = false;
    }
}

void MessageSorter::compareSort(SortEntry* entries, std::uint32_t count, SortPlace place) const {
    std::sort(entries, entries + count, [this, place](const SortEntry& a, const SortEntry& b) {
        if (int c = a.compareFrom(b, place, order_); c != 0) {
            return c < 0;
        }
        // Entries equal in every compared digit are settled by position, which the records supply.
        return SortEntry::positionDigit(messages_.inFileOrder(a.position), order_) <
               SortEntry::positionDigit(messages_.inFileOrder(b.position), order_);
    });
}

// Each group of equal digits is sorted on its own: large ones by another worker.
void MessageSorter::follow(const SortTask& task) {
    if (pool_ == nullptr || pool_->threads() == 0 || task.hi - task.lo < handOutFrom) {
        stack_.push_back(task);
        return;
    }
    // The task captures copies instead of this, since this sorter may be gone before a worker
    // starts; the new sorter brings its own stack.
    const MessageList& messages = messages_;
    SortEntry* entries = entries_;
    SortEntry* scratch = scratch_;
    WorkerPool* pool = pool_;
    MessageOrder order = order_;
    pool_->submit([&messages, entries, scratch, pool, order, task](unsigned) {
        MessageSorter(messages, entries, scratch, pool, order).run(task);
    });
}
