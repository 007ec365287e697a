#include "mailbox/sort_entry.h"

#include "mailbox/message_info.h"
#include "mailbox/message_list.h"
#include "mailbox/message_order.h"

#include <bit>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint64_t everyByte = 0x0101010101010101;
// The key's first bit: not urgent in the classic order, no date in the date orders.
constexpr std::uint32_t classBit = 1u << 31;
// In the date's digit of the other orders: no date, after every date.
constexpr std::uint32_t undatedBit = 1u << 30;
// The bits of a packed minute.
constexpr std::uint32_t minuteBits = (1u << 28) - 1;

// The rules of each order, in the order they decide (MessageOrder's order of names).
constexpr SortLevel classicLevels[] = {SortLevel::sender, SortLevel::subject, SortLevel::date,
                                       SortLevel::from, SortLevel::position};
constexpr SortLevel dateLevels[] = {SortLevel::date, SortLevel::position};
constexpr SortLevel subjectLevels[] = {SortLevel::subject, SortLevel::date, SortLevel::position};
constexpr SortLevel authorLevels[] = {SortLevel::from, SortLevel::date, SortLevel::position};
constexpr SortLevel fileLevels[] = {SortLevel::position};

template <std::size_t N>
constexpr std::pair<const SortLevel*, std::size_t> span(const SortLevel (&levels)[N]) {
    return {levels, N};
}

std::pair<const SortLevel*, std::size_t> rulesOf(MessageOrder order) {
    switch (order) {
    case MessageOrder::classic:
        return span(classicLevels);
    case MessageOrder::newestFirst:
    case MessageOrder::oldestFirst:
        return span(dateLevels);
    case MessageOrder::subjectThenDate:
        return span(subjectLevels);
    case MessageOrder::authorThenDate:
        return span(authorLevels);
    case MessageOrder::fileOrder:
        break;
    }
    return span(fileLevels);
}

// The rule after `level` in the order; the position is the last of every order.
SortLevel levelAfter(MessageOrder order, SortLevel level) {
    const auto [levels, count] = rulesOf(order);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (levels[i] == level) {
            return levels[i + 1];
        }
    }
    return SortLevel::position;
}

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

// The first bit of the key and the date's digit, for the order.
std::uint32_t whenOf(const MessageInfo& message, MessageOrder order) {
    const MessageDate& d = message.date();
    const std::uint32_t minute = packedMinute(d);
    const bool undated = d.month == 0 || d.day == 0;
    switch (order) {
    case MessageOrder::classic:
        return (message.urgent() ? 0 : classBit) | minute;
    case MessageOrder::newestFirst:
        return undated ? classBit | undatedBit : ~minute & minuteBits;
    case MessageOrder::oldestFirst:
        return undated ? classBit | undatedBit : minute;
    case MessageOrder::subjectThenDate:
    case MessageOrder::authorThenDate:
        return undated ? undatedBit : minute;
    case MessageOrder::fileOrder:
        break;
    }
    return 0;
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

SortEntry SortEntry::of(const MessageInfo& message, std::uint32_t position, MessageOrder order) {
    MessageInfo::OrderTexts texts = message.orderTexts();
    SortEntry entry{};
    entry.texts = texts.start;
    entry.senderLength = texts.senderLength;
    entry.subjectLength = texts.subjectLength;
    entry.fromLength = texts.fromLength;
    entry.when = whenOf(message, order);
    entry.position = position;
    const SortPlace first = firstPlace(order);
    switch (first.level) {
    case SortLevel::sender:
        entry.digit = (static_cast<std::uint64_t>(entry.when >> 31) << 63) |
                      textDigit(entry.text(SortLevel::sender), 0);
        break;
    case SortLevel::subject:
    case SortLevel::from:
        entry.digit = textDigit(entry.text(first.level), 0);
        break;
    case SortLevel::date:
        entry.digit = entry.when & ~classBit;
        break;
    case SortLevel::position:
        entry.digit = positionDigit(message, order);
        break;
    }
    return entry;
}

SortPlace SortEntry::firstPlace(MessageOrder order) {
    return SortPlace{rulesOf(order).first[0], 0};
}

SortPlace SortEntry::placeAfter(SortPlace place, std::uint64_t digit, MessageOrder order) {
    if (isText(place.level) && (digit & 15) == 8) {
        return SortPlace{place.level, place.depth + 7};
    }
    return SortPlace{levelAfter(order, place.level), 0};
}

std::uint64_t SortEntry::positionDigit(const MessageInfo& message, MessageOrder order) {
    const auto offset = static_cast<std::uint64_t>(message.headerOffset());
    return order == MessageOrder::newestFirst ? ~offset : offset;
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

std::uint64_t SortEntry::digitAt(SortPlace place, const MessageList& messages,
                                 MessageOrder order) const {
    switch (place.level) {
    case SortLevel::sender:
        return (static_cast<std::uint64_t>(when >> 31) << 63) |
               textDigit(text(SortLevel::sender), place.depth);
    case SortLevel::subject:
    case SortLevel::from:
        return textDigit(text(place.level), place.depth);
    case SortLevel::date:
        return when & ~classBit;
    case SortLevel::position:
        break;
    }
    return positionDigit(messages.inFileOrder(position), order);
}

int SortEntry::compareFrom(const SortEntry& other, SortPlace place, MessageOrder order) const {
    std::uint32_t depth = place.depth;
    for (SortLevel level = place.level; level != SortLevel::position;
         level = levelAfter(order, level), depth = 0) {
        switch (level) {
        case SortLevel::sender:
            // Urgency comes with the sender's digits.
            if ((when ^ other.when) & classBit) {
                return (when & classBit) ? 1 : -1;
            }
            [[fallthrough]];
        case SortLevel::subject:
        case SortLevel::from:
            if (int c = compareTextsFrom(text(level), other.text(level), depth); c != 0) {
                return c;
            }
            break;
        case SortLevel::date: {
            std::uint32_t a = when & ~classBit;
            std::uint32_t b = other.when & ~classBit;
            if (a != b) {
                return a < b ? -1 : 1;
            }
            break;
        }
        case SortLevel::position:
            break;
        }
    }
    return 0;
}
