#include "mailbox/message_order.h"

#include "mailbox/message_info.h"
#include "mailbox/message_list.h"
#include "mailbox/worker_pool.h"

#include <algorithm>
#include <cstdint>
#include <new>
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

// The order as one string of digits per message, compared digit by digit: urgency with the
// sender, the subject, the date and from, then the position. A text gives one digit per seven
// bytes: the seven folded bytes (zero after the text's end) and the count of bytes left (up to
// 8), so that a text that is the beginning of another comes first and two digits are equal only
// when the texts go on equally, whatever bytes they hold. Digits are built once per message and
// level, and a radix sort orders them, so the cost per message does not grow with the count.
enum class Level : std::uint8_t { sender, subject, date, from, position };

std::uint64_t textDigit(std::optional<std::string_view> text, std::size_t depth) {
    std::string_view view = viewOf(text);
    std::size_t left = view.size() > depth ? view.size() - depth : 0;
    std::uint64_t digit = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        digit = (digit << 8) | (i < left ? folded(view[depth + i]) : 0u);
    }
    return (digit << 4) | (left < 8 ? left : 8);
}

std::uint64_t digitOf(const MessageInfo& m, Level level, std::size_t depth) {
    switch (level) {
    case Level::sender:
        return (static_cast<std::uint64_t>(m.urgent() ? 0 : 1) << 63) |
               textDigit(m.shownSender(), depth);
    case Level::subject:
        return textDigit(m.shownSubject(), depth);
    case Level::date: {
        const MessageDate& d = m.date();
        return (static_cast<std::uint64_t>(d.yearCode) << 20) |
               (static_cast<std::uint64_t>(d.month) << 16) |
               (static_cast<std::uint64_t>(d.day) << 11) |
               (static_cast<std::uint64_t>(d.hour) << 6) | d.minute;
    }
    case Level::from:
        return textDigit(m.shownFrom(), depth);
    case Level::position:
        break;
    }
    return static_cast<std::uint64_t>(m.headerOffset());
}

bool isText(Level level) {
    return level == Level::sender || level == Level::subject || level == Level::from;
}

// The digit to sort by and the one after it, both made in one visit of the record, which lies
// anywhere in memory: a visit costs more than the digits.
struct SortEntry {
    std::uint64_t digit;
    std::uint64_t next;
    std::uint32_t position; // in file order
};

// Where the digits after (level, depth) continue, given the digit there.
struct DigitPlace {
    Level level;
    std::uint32_t depth;
};

DigitPlace placeAfter(Level level, std::uint32_t depth, std::uint64_t digit) {
    if (isText(level) && (digit & 15) == 8) {
        return DigitPlace{level, depth + 7};
    }
    return DigitPlace{static_cast<Level>(static_cast<std::uint8_t>(level) + 1), 0};
}

void visit(SortEntry& entry, const MessageInfo& m, Level level, std::uint32_t depth) {
    entry.digit = digitOf(m, level, depth);
    if (level == Level::position) {
        entry.next = 0;
        return;
    }
    DigitPlace after = placeAfter(level, depth, entry.digit);
    entry.next = digitOf(m, after.level, after.depth);
}

// compareMessages for two messages whose digits before (level, depth) are the same: the texts
// are compared only from there on.
int compareFoldedFrom(std::optional<std::string_view> a, std::optional<std::string_view> b,
                      std::uint32_t depth) {
    std::string_view x = viewOf(a);
    std::string_view y = viewOf(b);
    return compareFoldedTexts(x.substr(depth < x.size() ? depth : x.size()),
                              y.substr(depth < y.size() ? depth : y.size()));
}

int compareFrom(const MessageInfo& a, const MessageInfo& b, Level level, std::uint32_t depth) {
    switch (level) {
    case Level::sender:
        // Urgency comes with the sender's digits.
        if (a.urgent() != b.urgent()) {
            return a.urgent() ? -1 : 1;
        }
        if (int c = compareFoldedFrom(a.shownSender(), b.shownSender(), depth); c != 0) {
            return c;
        }
        depth = 0;
        [[fallthrough]];
    case Level::subject:
        if (int c = compareFoldedFrom(a.shownSubject(), b.shownSubject(), depth); c != 0) {
            return c;
        }
        depth = 0;
        [[fallthrough]];
    case Level::date:
        if (dateBefore(a.date(), b.date())) {
            return -1;
        }
        if (dateBefore(b.date(), a.date())) {
            return 1;
        }
        depth = 0;
        [[fallthrough]];
    case Level::from:
        if (int c = compareFoldedFrom(a.shownFrom(), b.shownFrom(), depth); c != 0) {
            return c;
        }
        [[fallthrough]];
    case Level::position:
        break;
    }
    if (a.headerOffset() != b.headerOffset()) {
        return a.headerOffset() < b.headerOffset() ? -1 : 1;
    }
    return 0;
}

// Messages [lo, hi) of the entries that agree on every digit before (level, depth).
struct SortTask {
    std::uint32_t lo;
    std::uint32_t hi;
    Level level;
    std::uint32_t depth;
    bool digitsReady = false; // the entries already hold this place's digits
    bool nextReady = false;   // and the digits after them
};

// Below this many entries a comparison sort costs less than a radix pass.
constexpr std::uint32_t radixFrom = 256;
// Below this many the records are compared directly.
constexpr std::uint32_t compareBelow = 24;
// From this many a group of equal digits is sorted by another worker.
constexpr std::uint32_t handOutFrom = 8192;
// The digits of all messages are made in slices of this many.
constexpr std::uint32_t digitSlice = 65536;

// LSD radix sort of the digits, one byte a pass; passes where every digit has the same byte
// are skipped. Leaves the result in entries.
void radixSort(SortEntry* entries, SortEntry* scratch, std::uint32_t count) {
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
        std::uint32_t sum = 0;
        for (int v = 0; v < 256; ++v) {
            std::uint32_t c = bucket[v];
            bucket[v] = sum;
            sum += c;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            to[bucket[(from[i].digit >> (8 * b)) & 0xFF]++] = from[i];
        }
        std::swap(from, to);
    }
    if (from != entries) {
        std::copy(from, from + count, entries);
    }
}

class MessageSorter {
public:
    MessageSorter(const MessageList& messages, SortEntry* entries, SortEntry* scratch,
                  WorkerPool* pool)
        : messages_(messages), entries_(entries), scratch_(scratch), pool_(pool) {}

    // Sorts the entries of the task and of every task it leads to.
    void run(SortTask first) {
        stack_.clear();
        stack_.push_back(first);
        while (!stack_.empty()) {
            SortTask task = stack_.back();
            stack_.pop_back();
            step(task);
        }
    }

private:
    const MessageInfo& record(const SortEntry& e) const {
        return messages_.inFileOrder(e.position);
    }

    void step(const SortTask& task) {
        std::uint32_t count = task.hi - task.lo;
        SortEntry* entries = entries_ + task.lo;
        if (count < 2) {
            return;
        }
        if (count < compareBelow) {
            std::sort(entries, entries + count,
                      [this, &task](const SortEntry& a, const SortEntry& b) {
                          return compareFrom(record(a), record(b), task.level, task.depth) < 0;
                      });
            return;
        }
        if (!task.digitsReady) {
            for (std::uint32_t i = 0; i < count; ++i) {
                visit(entries[i], record(entries[i]), task.level, task.depth);
            }
        }
        bool nextReady = !task.digitsReady || task.nextReady;
        if (count < radixFrom) {
            std::sort(entries, entries + count,
                      [](const SortEntry& a, const SortEntry& b) { return a.digit < b.digit; });
        } else {
            radixSort(entries, scratch_ + task.lo, count);
        }
        if (task.level == Level::position) {
            return; // positions differ: no two messages are equal
        }
        for (std::uint32_t a = 0; a < count;) {
            std::uint32_t b = a + 1;
            while (b < count && entries[b].digit == entries[a].digit) {
                ++b;
            }
            if (b - a > 1) {
                DigitPlace after = placeAfter(task.level, task.depth, entries[a].digit);
                SortTask next{task.lo + a, task.lo + b, after.level, after.depth, nextReady, false};
                if (nextReady) {
                    for (std::uint32_t i = a; i < b; ++i) {
                        entries[i].digit = entries[i].next;
                    }
                }
                follow(next);
            }
            a = b;
        }
    }

    // Each group of equal digits is sorted on its own: large ones by another worker.
    void follow(const SortTask& task) {
        if (pool_ == nullptr || pool_->threads() == 0 || task.hi - task.lo < handOutFrom) {
            stack_.push_back(task);
            return;
        }
        const MessageList& messages = messages_;
        SortEntry* entries = entries_;
        SortEntry* scratch = scratch_;
        WorkerPool* pool = pool_;
        pool_->submit([&messages, entries, scratch, pool, task](unsigned) {
            MessageSorter(messages, entries, scratch, pool).run(task);
        });
    }

    const MessageList& messages_;
    SortEntry* entries_;
    SortEntry* scratch_;
    WorkerPool* pool_;
    std::vector<SortTask> stack_;
};

// Without memory for keys or an order: a heap sort of the records themselves.
void sortRecordsInPlace(MessageList& messages) {
    auto n = static_cast<std::uint32_t>(messages.size());
    auto before = [&messages](std::uint32_t a, std::uint32_t b) {
        return compareMessages(messages.inFileOrder(a), messages.inFileOrder(b)) < 0;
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

// From this many messages the first step is shared out: the entries are spread into scratch
// by their urgency and the first bytes of their sender, and each part is sorted by some
// worker. Messages without a sender, often many, are spread by the first byte of their
// subject instead, which is what orders them next.
constexpr std::uint32_t partitionFrom = 65536;
constexpr std::size_t bucketsPerUrgency = 256 + 2048;
constexpr std::size_t partitionBuckets = 2 * bucketsPerUrgency;

std::size_t bucketOf(const SortEntry& entry) {
    std::uint64_t notUrgent = entry.digit >> 63;
    std::uint64_t sender = entry.digit & ~(std::uint64_t{1} << 63);
    std::size_t bucket = sender == 0 ? static_cast<std::size_t>(entry.next >> 52)
                                     : 256 + static_cast<std::size_t>((sender >> 49) & 0x7FF);
    return static_cast<std::size_t>(notUrgent) * bucketsPerUrgency + bucket;
}

void partitionAndSort(const MessageList& messages, std::vector<SortEntry>& entries,
                      std::vector<SortEntry>& scratch, WorkerPool& pool) {
    auto count = static_cast<std::uint32_t>(entries.size());
    std::size_t slices = pool.slots();
    std::size_t sliceSize = (count + slices - 1) / slices;
    std::vector<std::uint32_t> places(slices * partitionBuckets);
    // body(lo, hi, row) for each slice's entries [lo, hi) and its own row of places.
    auto forEachSlice = [&](auto&& body) {
        pool.forEach(slices, [&](std::size_t slice, unsigned) {
            auto lo = static_cast<std::uint32_t>(std::min<std::size_t>(count, slice * sliceSize));
            auto hi =
                static_cast<std::uint32_t>(std::min<std::size_t>(count, (slice + 1) * sliceSize));
            body(lo, hi, places.data() + slice * partitionBuckets);
        });
    };
    forEachSlice([&](std::uint32_t lo, std::uint32_t hi, std::uint32_t* counts) {
        for (std::uint32_t i = lo; i < hi; ++i) {
            ++counts[bucketOf(entries[i])];
        }
    });
    std::vector<std::uint32_t> starts(partitionBuckets + 1);
    std::uint32_t sum = 0;
    for (std::size_t b = 0; b < partitionBuckets; ++b) {
        starts[b] = sum;
        for (std::size_t slice = 0; slice < slices; ++slice) {
            std::uint32_t& place = places[slice * partitionBuckets + b];
            std::uint32_t c = place;
            place = sum;
            sum += c;
        }
    }
    starts[partitionBuckets] = sum;
    forEachSlice([&](std::uint32_t lo, std::uint32_t hi, std::uint32_t* place) {
        for (std::uint32_t i = lo; i < hi; ++i) {
            scratch[place[bucketOf(entries[i])]++] = entries[i];
        }
    });
    pool.forEach(partitionBuckets, [&](std::size_t b, unsigned) {
        if (starts[b + 1] - starts[b] > 1) {
            MessageSorter(messages, scratch.data(), entries.data(), &pool)
                .run(SortTask{starts[b], starts[b + 1], Level::sender, 0, true, true});
        }
    });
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

int compareMessages(const MessageInfo& a, const MessageInfo& b) {
    return compareFrom(a, b, Level::sender, 0);
}

void sortMessages(MessageList& messages, WorkerPool* pool) {
    auto count = static_cast<std::uint32_t>(messages.size());
    try {
        std::vector<std::uint32_t> order(count);
        try {
            std::vector<SortEntry> entries(count);
            std::vector<SortEntry> scratch(count);
            // The first digits, in file order: records and texts are read front to back.
            auto firstDigits = [&messages, &entries, count](std::size_t slice, unsigned) {
                auto end = static_cast<std::uint32_t>(
                    std::min<std::size_t>(count, (slice + 1) * digitSlice));
                for (auto i = static_cast<std::uint32_t>(slice * digitSlice); i < end; ++i) {
                    entries[i].position = i;
                    visit(entries[i], messages.inFileOrder(i), Level::sender, 0);
                }
            };
            std::size_t slices = (count + digitSlice - 1) / digitSlice;
            if (pool != nullptr) {
                pool->forEach(slices, firstDigits);
            } else {
                for (std::size_t slice = 0; slice < slices; ++slice) {
                    firstDigits(slice, 0);
                }
            }
            const SortEntry* sorted = entries.data();
            if (pool != nullptr && pool->threads() > 0 && count >= partitionFrom) {
                partitionAndSort(messages, entries, scratch, *pool);
                sorted = scratch.data();
            } else {
                MessageSorter(messages, entries.data(), scratch.data(), pool)
                    .run(SortTask{0, count, Level::sender, 0, true, true});
            }
            if (pool != nullptr) {
                pool->wait();
            }
            for (std::uint32_t i = 0; i < count; ++i) {
                order[i] = sorted[i].position;
            }
        } catch (const std::bad_alloc&) {
            // No room for the digits: compare the records, which needs only the order.
            for (std::uint32_t i = 0; i < count; ++i) {
                order[i] = i;
            }
            std::sort(order.begin(), order.end(), [&messages](std::uint32_t a, std::uint32_t b) {
                return compareMessages(messages.inFileOrder(a), messages.inFileOrder(b)) < 0;
            });
        }
        messages.setOrder(std::move(order));
    } catch (const std::bad_alloc&) {
        sortRecordsInPlace(messages);
    }
}
