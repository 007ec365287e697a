#include "mailbox/sort_entry.h"

#include "mailbox/message_info.h"
#include "mailbox/message_list.h"
#include "mailbox/message_order.h"

#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t everyByte = 0x0101010101010101;
constexpr std::uint32_t notUrgentBit = 1u << 31;

// Eight bytes from p as one number, the first byte the most significant.
std::uint64_t loadBigEndian(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::little) {
        word = __builtin_bswap64(word);
    }
    return word;
}

// a-z turned into A-Z in each byte of the word, no other byte changed.
std::uint64_t foldedWord(std::uint64_t word) {
    std::uint64_t low = word & (0x7F * everyByte);
    // Each byte's top bit: its low seven bits are 'a' or more, and more than 'z'. No sum
    // carries into the next byte.
    std::uint64_t fromA = low + (0x80 - 'a') * everyByte;
    std::uint64_t pastZ = low + (0x80 - 'z' - 1) * everyByte;
    std::uint64_t lower = fromA & ~pastZ & ~word & (0x80 * everyByte);
    return word ^ (lower >> 2); // 0x80 >> 2 is the bit that tells a from A
}

// The left bytes of text from depth (fewer than eight) in the top of a word, zeros after them.
std::uint64_t loadTail(std::string_view text, std::size_t depth, std::size_t left) {
    if (left == 0) {
        return 0;
    }
    if (text.size() >= 8) {
        // The last eight bytes of the text, the ones before depth shifted out.
        return loadBigEndian(text.data() + text.size() - 8) << (8 * (8 - left));
    }
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < left; ++i) {
        word |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[depth + i]))
                << (56 - 8 * i);
    }
    return word;
}

bool isText(SortLevel level) {
    return level == SortLevel::sender || level == SortLevel::subject || level == SortLevel::from;
}

std::uint32_t packedMinute(const MessageDate& d) {
    return (static_cast<std::uint32_t>(d.yearCode) << 20) |
           (static_cast<std::uint32_t>(d.month) << 16) | (static_cast<std::uint32_t>(d.day) << 11) |
           (static_cast<std::uint32_t>(d.hour) << 6) | d.minute;
}

int compareTextsFrom(std::string_view a, std::string_view b, std::uint32_t depth) {
    return compareFoldedTexts(a.substr(depth < a.size() ? depth : a.size()),
                              b.substr(depth < b.size() ? depth : b.size()));
}

} // namespace

std::uint64_t textDigit(std::string_view text, std::uint32_t depth) {
    std::size_t left = text.size() > depth ? text.size() - depth : 0;
    std::uint64_t word =
        left >= 8 ? loadBigEndian(text.data() + depth) : loadTail(text, depth, left);
    return ((foldedWord(word) >> 8) << 4) | (left < 8 ? left : 8);
}

SortEntry SortEntry::of(const MessageInfo& message, std::uint32_t position) {
    MessageInfo::OrderTexts texts = message.orderTexts();
    SortEntry entry{};
    entry.texts = texts.start;
    entry.senderLength = texts.senderLength;
    entry.subjectLength = texts.subjectLength;
    entry.fromLength = texts.fromLength;
    entry.when = (message.urgent() ? 0 : notUrgentBit) | packedMinute(message.date());
    entry.position = position;
    entry.digit = (static_cast<std::uint64_t>(entry.when >> 31) << 63) |
                  textDigit(entry.text(SortLevel::sender), 0);
    return entry;
}

SortPlace SortEntry::placeAfter(SortPlace place, std::uint64_t digit) {
    if (isText(place.level) && (digit & 15) == 8) {
        return SortPlace{place.level, place.depth + 7};
    }
    return SortPlace{static_cast<SortLevel>(static_cast<std::uint8_t>(place.level) + 1), 0};
}

std::string_view SortEntry::text(SortLevel level) const {
    switch (level) {
    case SortLevel::sender:
        return {texts, senderLength};
    case SortLevel::subject:
        return {texts + senderLength, subjectLength};
    case SortLevel::from:
        return {texts + senderLength + subjectLength, fromLength};
    case SortLevel::date:
    case SortLevel::position:
        break;
    }
    return {};
}

const char* SortEntry::bytesAt(SortPlace place) const {
    std::string_view t = text(place.level);
    return t.empty() ? texts : t.data() + (place.depth < t.size() ? place.depth : 0);
}

std::uint64_t SortEntry::digitAt(SortPlace place, const MessageList& messages) const {
    switch (place.level) {
    case SortLevel::sender:
        return (static_cast<std::uint64_t>(when >> 31) << 63) |
               textDigit(text(SortLevel::sender), place.depth);
    case SortLevel::subject:
    case SortLevel::from:
        return textDigit(text(place.level), place.depth);
    case SortLevel::date:
        return when & ~notUrgentBit;
    case SortLevel::position:
        break;
    }
    return static_cast<std::uint64_t>(messages.inFileOrder(position).headerOffset());
}

int SortEntry::compareFrom(const SortEntry& other, SortPlace place) const {
    std::uint32_t depth = place.depth;
    switch (place.level) {
    case SortLevel::sender:
        // Urgency comes with the sender's digits.
        if ((when ^ other.when) & notUrgentBit) {
            return (when & notUrgentBit) ? 1 : -1;
        }
        if (int c = compareTextsFrom(text(SortLevel::sender), other.text(SortLevel::sender), depth);
            c != 0) {
            return c;
        }
        depth = 0;
        [[fallthrough]];
    case SortLevel::subject:
        if (int c =
                compareTextsFrom(text(SortLevel::subject), other.text(SortLevel::subject), depth);
            c != 0) {
            return c;
        }
        depth = 0;
        [[fallthrough]];
    case SortLevel::date: {
        std::uint32_t a = when & ~notUrgentBit;
        std::uint32_t b = other.when & ~notUrgentBit;
        if (a != b) {
            return a < b ? -1 : 1;
        }
        depth = 0;
        [[fallthrough]];
    }
    case SortLevel::from:
        return compareTextsFrom(text(SortLevel::from), other.text(SortLevel::from), depth);
    case SortLevel::position:
        break;
    }
    return 0;
}
