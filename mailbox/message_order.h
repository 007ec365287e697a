#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class MessageInfo;
class MessageList;
class WorkerPool;

// The orders a mailbox can show its messages in. Classic (urgent, sender, subject, date) is
// every mailbox's when it is opened. Dates count to the minute; a message without a date (its
// month or day 0) comes last, and equal dates go by the place in the file, the later first
// when the newest come first.
enum class MessageOrder : std::uint8_t {
    classic,         // urgent first, then sender, subject, date, from, place in the file
    newestFirst,     // date, the latest first
    oldestFirst,     // date, the earliest first
    subjectThenDate, // subject, then date, earliest first
    authorThenDate,  // the From: text, then date, earliest first
    fileOrder,       // as the messages stand in the file
};

// Compares two texts byte by byte as unsigned numbers, with a-z folded to A-Z; a text that is
// the beginning of the other comes first; an absent text compares as an empty one.
int compareFoldedTexts(std::optional<std::string_view> a, std::optional<std::string_view> b);

// The order of two messages: negative when a comes first, 0 only for the same message. The
// classic order: urgent first, then sender, subject, date (to the minute), from and the
// position in the file.
int compareMessages(const MessageInfo& a, const MessageInfo& b,
                    MessageOrder order = MessageOrder::classic);

// Sets the list's order to that of compareMessages: the order that inserting the messages one
// by one would give, since no two messages compare equal. With a pool its workers share the
// work.
void sortMessages(MessageList& messages, WorkerPool* pool = nullptr,
                  MessageOrder order = MessageOrder::classic);
