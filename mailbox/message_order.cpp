#include "mailbox/message_order.h"

#include "mailbox/huge_page_block.h"
#include "mailbox/message_info.h"
#include "mailbox/message_list.h"
#include "mailbox/message_sorter.h"
#include "mailbox/sort_entry.h"
#include "mailbox/sort_partition.h"
#include "mailbox/worker_pool.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Sorting compares texts about n log n times; a table keeps the folding branch-free.
struct FoldTable {
    unsigned char byte[256];
    constexpr FoldTable() : byte() {
        for (int i = 0; i < 256; ++i) {
            byte[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 'a' + 'A' : i);
        }
    }
};

constexpr FoldTable foldTable;

unsigned char folded(char c) {
    return foldTable.byte[static_cast<unsigned char>(c)];
}

std::string_view viewOf(std::optional<std::string_view> text) {
    return text ? *text : std::string_view();
}

// From this many messages the work is spread over the workers from the first step on.
constexpr std::uint32_t partitionFrom = 65536;
// Without the partition, the entries are made in slices of this many.
constexpr std::uint32_t entrySlice = 65536;

// Without memory for keys or an order: a heap sort of the records themselves.
void sortRecordsInPlace(MessageList& messages, MessageOrder order) {
    auto n = static_cast<std::uint32_t>(messages.size());
    auto before = [&messages, order](std::uint32_t a, std::uint32_t b) {
        return compareMessages(messages.inFileOrder(a), messages.inFileOrder(b), order) < 0;
    };
    auto siftDown = [&](std::uint32_t root, std::uint32_t end) {
        for (;;) {
            std::uint32_t child = 2 * root + 1;
            if (child >= end) {
                return;
            }
            if (child + 1 < end && before(child, child + 1)) {
                ++child;
            }
            if (!before(root, child)) {
                return;
            }
            std::swap(messages.inFileOrder(root), messages.inFileOrder(child));
            root = child;
        }
    };
    for (std::uint32_t i = n / 2; i > 0; --i) {
        siftDown(i - 1, n);
    }
    for (std::uint32_t end = n; end > 1; --end) {
        std::swap(messages.inFileOrder(0), messages.inFileOrder(end - 1));
        siftDown(0, end - 1);
    }
}

// The entries made in file order and sorted from the first digit, large groups handed to the
// pool's workers when there is one.
void sortWithoutPartition(const MessageList& messages, SortEntry* entries, SortEntry* scratch,
                          WorkerPool* pool, MessageOrder order,
                          std::vector<std::uint32_t>& result) {
    auto count = static_cast<std::uint32_t>(messages.size());
    auto makeEntries = [&messages, entries, count, order](std::size_t slice, unsigned) {
        auto end =
            static_cast<std::uint32_t>(std::min<std::size_t>(count, (slice + 1) * entrySlice));
        for (auto i = static_cast<std::uint32_t>(slice * entrySlice); i < end; ++i) {
            entries[i] = SortEntry::of(messages.inFileOrder(i), i, order);
        }
    };
    std::size_t slices = (count + entrySlice - 1) / entrySlice;
    if (pool != nullptr) {
        pool->forEach(slices, makeEntries);
    } else {
        for (std::size_t slice = 0; slice < slices; ++slice) {
            makeEntries(slice, 0);
        }
    }
    MessageSorter(messages, entries, scratch, pool, order)
        .run(SortTask{0, count, SortEntry::firstPlace(order), true});
    if (pool != nullptr) {
        pool->wait();
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        result[i] = entries[i].position;
    }
}

void sortEntries(const MessageList& messages, WorkerPool* pool, MessageOrder order,
                 std::vector<std::uint32_t>& result) {
    auto count = static_cast<std::uint32_t>(messages.size());
    // Not filled here: the workers that make the entries touch their pages first.
    HugePageBlock entryBlock(sizeof(SortEntry) * count);
    HugePageBlock scratchBlock(sizeof(SortEntry) * count);
    auto* entries = static_cast<SortEntry*>(entryBlock.data());
    auto* scratch = static_cast<SortEntry*>(scratchBlock.data());
    try {
        if (pool != nullptr && pool->threads() > 0 && count >= partitionFrom) {
            SortPartition(messages, entries, scratch, *pool, order).sort(result);
        } else {
            sortWithoutPartition(messages, entries, scratch, pool, order, result);
        }
    } catch (...) {
        // Tasks that are still out use the entries: they end before the entries go.
        if (pool != nullptr) {
            try {
                pool->wait();
            } catch (...) {
            }
        }
        throw;
    }
}

} // namespace

int compareFoldedTexts(std::optional<std::string_view> a, std::optional<std::string_view> b) {
    std::string_view x = viewOf(a);
    std::string_view y = viewOf(b);
    std::size_t common = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (x[i] == y[i]) {
            continue;
        }
        unsigned char p = folded(x[i]);
        unsigned char q = folded(y[i]);
        if (p != q) {
            return p < q ? -1 : 1;
        }
    }
    if (x.size() == y.size()) {
        return 0;
    }
    return x.size() < y.size() ? -1 : 1;
}

int compareMessages(const MessageInfo& a, const MessageInfo& b, MessageOrder order) {
    if (int c = SortEntry::of(a, 0, order)
                    .compareFrom(SortEntry::of(b, 0, order), SortEntry::firstPlace(order), order);
        c != 0) {
        return c;
    }
    const std::uint64_t x = SortEntry::positionDigit(a, order);
    const std::uint64_t y = SortEntry::positionDigit(b, order);
    if (x != y) {
        return x < y ? -1 : 1;
    }
    return 0;
}

void sortMessages(MessageList& messages, WorkerPool* pool, MessageOrder order) {
    auto count = static_cast<std::uint32_t>(messages.size());
    try {
        std::vector<std::uint32_t> result(count);
        try {
            if (order == MessageOrder::fileOrder) {
                // Records lie in file order; an explicit order keeps them so for a scan that
                // goes on after new mail.
                std::iota(result.begin(), result.end(), 0u);
            } else {
                sortEntries(messages, pool, order, result);
            }
        } catch (const std::bad_alloc&) {
            // No room for the entries: compare the records, which needs only the order.
            std::iota(result.begin(), result.end(), 0u);
            std::sort(result.begin(), result.end(),
                      [&messages, order](std::uint32_t a, std::uint32_t b) {
                          return compareMessages(messages.inFileOrder(a), messages.inFileOrder(b),
                                                 order) < 0;
                      });
        }
        messages.setOrder(std::move(result));
    } catch (const std::bad_alloc&) {
        sortRecordsInPlace(messages, order);
    }
}
