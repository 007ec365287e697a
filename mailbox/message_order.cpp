#include "mailbox/message_order.h"

#include "mailbox/message_info.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string_view>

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

std::string_view viewOf(const std::optional<std::string>& text) {
    return text ? std::string_view(*text) : std::string_view();
}

// The first eight folded bytes of a text, so that most comparisons of a sort are settled
// without following the records' pointers.
std::uint64_t keyOf(const std::optional<std::string>& text) {
    std::string_view view = viewOf(text);
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        bytes = (bytes << 8) | (i < view.size() ? folded(view[i]) : 0u);
    }
    return bytes;
}

// Lengths up to 8 are kept exactly; 8 stands for every longer one. Equal keys of two texts of
// the same length below 8 are equal texts.
std::uint8_t keyLengthOf(const std::optional<std::string>& text) {
    std::size_t length = viewOf(text).size();
    return static_cast<std::uint8_t>(length < 8 ? length : 8);
}

// 32 bytes a message, for the time of the sort.
struct SortEntry {
    std::uint64_t sender;
    std::uint64_t subject;
    MessageInfo* info;
    std::uint8_t senderLength;
    bool urgent;

    explicit SortEntry(MessageInfo* message)
        : sender(keyOf(message->sender)), subject(keyOf(message->subject)), info(message),
          senderLength(keyLengthOf(message->sender)), urgent(message->urgent) {}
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
        if (int c = compareFoldedTexts(a.info->sender, b.info->sender); c != 0) {
            return c < 0;
        }
    }
    if (a.subject != b.subject) {
        return a.subject < b.subject;
    }
    return compareMessages(*a.info, *b.info) < 0;
}

} // namespace

int compareFoldedTexts(const std::optional<std::string>& a, const std::optional<std::string>& b) {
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
    if (a.urgent != b.urgent) {
        return a.urgent ? -1 : 1;
    }
    if (int c = compareFoldedTexts(a.sender, b.sender); c != 0) {
        return c;
    }
    if (int c = compareFoldedTexts(a.subject, b.subject); c != 0) {
        return c;
    }
    if (dateBefore(a.date, b.date)) {
        return -1;
    }
    if (dateBefore(b.date, a.date)) {
        return 1;
    }
    if (int c = compareFoldedTexts(a.from, b.from); c != 0) {
        return c;
    }
    if (a.headerOffset != b.headerOffset) {
        return a.headerOffset < b.headerOffset ? -1 : 1;
    }
    return 0;
}

void sortMessages(std::vector<std::unique_ptr<MessageInfo>>& messages) {
    std::vector<SortEntry> entries;
    try {
        entries.reserve(messages.size());
    } catch (const std::bad_alloc&) {
        // No room for the keys: sort the records themselves, which needs no memory.
        std::sort(messages.begin(), messages.end(),
                  [](const std::unique_ptr<MessageInfo>& a, const std::unique_ptr<MessageInfo>& b) {
                      return compareMessages(*a, *b) < 0;
                  });
        return;
    }
    for (const std::unique_ptr<MessageInfo>& message : messages) {
        entries.emplace_back(message.get());
    }
    std::sort(entries.begin(), entries.end(), entryBefore);
    // Nothing between the release and the reset can throw, so no record is lost.
    for (std::unique_ptr<MessageInfo>& message : messages) {
        static_cast<void>(message.release());
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        messages[i].reset(entries[i].info);
    }
}
