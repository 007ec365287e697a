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

// The first eight folded bytes of a text, so that most comparisons of a sort are settled
// without following the records' pointers.
std::uint64_t keyOf(std::optional<std::string_view> text) {
    std::string_view view = viewOf(text);
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        bytes = (bytes << 8) | (i < view.size() ? folded(view[i]) : 0u);
    }
    return bytes;
}

// Lengths up to 8 are kept exactly; 8 stands for every longer one. Equal keys of two texts of
// the same length below 8 are equal texts.
std::uint8_t keyLengthOf(std::optional<std::string_view> text) {
    std::size_t length = viewOf(text).size();
    return static_cast<std::uint8_t>(length < 8 ? length : 8);
}

// 32 bytes a message, for the time of the sort.
struct SortEntry {
    std::uint64_t sender;
    std::uint64_t subject;
    const MessageInfo* info;
    std::uint32_t position;
    std::uint8_t senderLength;
    bool urgent;

    SortEntry(const MessageInfo& message, std::uint32_t at)
        : sender(keyOf(message.sender())), subject(keyOf(message.subject())), info(&message),
          position(at), senderLength(keyLengthOf(message.sender())), urgent(message.urgent()) {}
};

// True when a comes before b.
bool entryBefore(const SortEntry& a, const SortEntry& b) {
    if (a.urgent != b.urgent) {
        return a.urgent;
    }
    if (a.sender != b.sender) {
        return a.sender < b.sender;
    }
    bool sameSender = a.senderLength < 8 && a.senderLength == b.senderLength;
    if (!sameSender) {
        // Long senders with the same beginning: most are the same sender, and then the
        // subject keys decide.
        if (int c = compareFoldedTexts(a.info->sender(), b.info->sender()); c != 0) {
            return c < 0;
        }
    }
    if (a.subject != b.subject) {
        return a.subject < b.subject;
    }
    return compareMessages(*a.info, *b.info) < 0;
}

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
        {
            std::vector<SortEntry> entries;
            entries.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                entries.emplace_back(messages.inFileOrder(i), i);
            }
            std::sort(entries.begin(), entries.end(), entryBefore);
            for (std::uint32_t i = 0; i < count; ++i) {
                order[i] = entries[i].position;
            }
        }
        messages.setOrder(std::move(order));
    } catch (const std::bad_alloc&) {
        sortRecordsInPlace(messages);
    }
}
