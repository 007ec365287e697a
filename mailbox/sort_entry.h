#pragma once

#include "mailbox/message_order.h"

#include <cstdint>
#include <string_view>

class MessageInfo;
class MessageList;

// The rules that orders are made of. The classic order takes them all in this order: urgency
// with the sender, the subject, the date, from, and the position in the file; the other
// orders take some of them (MessageOrder).
enum class SortLevel : std::uint8_t { sender, subject, date, from, position };

// Where one digit of a message's key lies: a rule and, for a text, how many bytes into it.
struct SortPlace {
    SortLevel level;
    std::uint32_t depth;

    bool operator==(const SortPlace&) const = default;
};

// One message as the sort sees it: the digit that it is sorted by at the moment and the values
// it is ordered by, so that its other digits come without a visit to its record. The key and
// the values depend on the order the entry was made for, which its functions are given again.
//
// The key of a message is a string of 64-bit digits, compared digit by digit as unsigned
// numbers. A text gives one digit for every seven bytes: the seven bytes with a-z folded to A-Z
// (zero after the text's end) and the count of bytes left (up to 8), so that a text that is
// the beginning of another comes first and two digits are equal only when the texts go on
// equally, whatever bytes they hold. The sender's digits carry the urgency in their top bit.
// The date's digit is the minute as one number, a message without a date after all others
// where the order says so, and reversed when the newest come first, as is the position.
struct SortEntry {
    std::uint64_t digit;
    // The sender, the subject and from, one after another (see MessageInfo::orderTexts).
    const char* texts;
    std::uint16_t senderLength;
    std::uint16_t subjectLength;
    std::uint16_t fromLength;
    // How far a pass of the partition compared the entry's digits (see SortPartition).
    std::uint16_t reach;
    // The key's first bit in the top bit (not urgent in the classic order, no date in the date
    // orders), then the date's digit.
    std::uint32_t when;
    // In file order.
    std::uint32_t position;

    // The entry of a message for an order; its digit is that of the first place, its reach 0.
    // The file's own order is not sorted and has no entries.
    static SortEntry of(const MessageInfo& message, std::uint32_t position,
                        MessageOrder order = MessageOrder::classic);

    static SortPlace firstPlace(MessageOrder order = MessageOrder::classic);
    // Where the digits after one at a place go on, given that digit.
    static SortPlace placeAfter(SortPlace place, std::uint64_t digit,
                                MessageOrder order = MessageOrder::classic);
    // The position's digit: the message's place in the file, reversed when the newest come
    // first.
    static std::uint64_t positionDigit(const MessageInfo& message, MessageOrder order);

    std::string_view text(SortLevel level) const;
    // Where the bytes of the digit at a place begin, for a prefetch: for the date and the
    // position, the entry's texts.
    const char* bytesAt(SortPlace place) const;
    // The digit at a place; the position's digit comes from the message's record.
    std::uint64_t digitAt(SortPlace place, const MessageList& messages,
                          MessageOrder order = MessageOrder::classic) const;
    // The order of two entries whose digits before the place are equal, by every rule but the
    // position: negative when this one comes first, 0 when only the position can tell.
    int compareFrom(const SortEntry& other, SortPlace place,
                    MessageOrder order = MessageOrder::classic) const;
};

// The digit of seven bytes of a text from depth on, as SortEntry describes it.
std::uint64_t textDigit(std::string_view text, std::uint32_t depth);
