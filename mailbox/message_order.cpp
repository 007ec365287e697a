#include "mailbox/message_order.h"

#include "mailbox/message_info.h"
#include "mailbox/message_list.h"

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
               textDigit(m.sender(), depth);
    case Level::subject:
        return textDigit(m.subject(), depth);
    case Level::date: {
        const MessageDate& d = m.date();
        return (static_cast<std::uint64_t>(d.yearCode) << 20) |
               (static_cast<std::uint64_t>(d.month) << 16) |
               (static_cast<std::uint64_t>(d.day) << 11) |
               (static_cast<std::uint64_t>(d.hour) << 6) | d.minute;
    }
    case Level::from:
        return textDigit(m.from(), depth);
    case Level::position:
        break;
    }
    return static_cast<std::uint64_t>(m.headerOffset());
}

bool isText(Level level) {
    return level == Level::sender || level == Level::subject || level == Level::from;
}

struct SortEntry {
    std::uint64_t digit;
    std::uint32_t position; // in file order
};

// Messages [lo, hi) of the entries that agree on every digit before (level, depth).
struct SortTask {
    std::uint32_t lo;
    std::uint32_t hi;
    Level level;
    std::uint32_t depth;
};

// Below this many entries a comparison sort costs less than a radix pass.
constexpr std::uint32_t radixFrom = 256;
// Below this many the records are compared directly.
constexpr std::uint32_t compareBelow = 24;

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
    MessageSorter(const MessageList& messages, SortEntry* entries, SortEntry* scratch)
        : messages_(messages), entries_(entries), scratch_(scratch) {}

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
            std::sort(entries, entries + count, [this](const SortEntry& a, const SortEntry& b) {
                return compareMessages(record(a), record(b)) < 0;
            });
            return;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            entries[i].digit = digitOf(record(entries[i]), task.level, task.depth);
        }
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
                stack_.push_back(nextTask(task, task.lo + a, task.lo + b, entries[a].digit));
            }
            a = b;
        }
    }

    static SortTask nextTask(const SortTask& task, std::uint32_t lo, std::uint32_t hi,
                             std::uint64_t digit) {
        if (isText(task.level) && (digit & 15) == 8) {
            return SortTask{lo, hi, task.level, task.depth + 7};
        }
        auto next = static_cast<Level>(static_cast<std::uint8_t>(task.level) + 1);
        return SortTask{lo, hi, next, 0};
    }

    const MessageList& messages_;
    SortEntry* entries_;
    SortEntry* scratch_;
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
    if (a.urgent() != b.urgent()) {
        return a.urgent() ? -1 : 1;
    }
    if (int c = compareFoldedTexts(a.sender(), b.sender()); c != 0) {
        return c;
    }
    if (int c = compareFoldedTexts(a.subject(), b.subject()); c != 0) {
        return c;
    }
    if (dateBefore(a.date(), b.date())) {
        return -1;
    }
    if (dateBefore(b.date(), a.date())) {
        return 1;
    }
    if (int c = compareFoldedTexts(a.from(), b.from()); c != 0) {
        return c;
    }
    if (a.headerOffset() != b.headerOffset()) {
        return a.headerOffset() < b.headerOffset() ? -1 : 1;
    }
    return 0;
}

void sortMessages(MessageList& messages) {
    auto count = static_cast<std::uint32_t>(messages.size());
    try {
        std::vector<std::uint32_t> order(count);
        try {
            std::vector<SortEntry> entries(count);
            std::vector<SortEntry> scratch(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                entries[i].position = i;
            }
            MessageSorter sorter(messages, entries.data(), scratch.data());
            sorter.run(SortTask{0, count, Level::sender, 0});
            for (std::uint32_t i = 0; i < count; ++i) {
                order[i] = entries[i].position;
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
