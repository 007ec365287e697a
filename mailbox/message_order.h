#pragma once

#include <optional>
#include <string_view>

class MessageInfo;
class MessageList;
class WorkerPool;

// Compares two texts byte by byte as unsigned numbers, with a-z folded to A-Z; a text that is
// the beginning of the other comes first; an absent text compares as an empty one.
int compareFoldedTexts(std::optional<std::string_view> a, std::optional<std::string_view> b);

// The order of a mailbox: urgent first, then sender, subject, date (to the minute), from and
// the position in the file. Negative when a comes first, 0 only for the same message.
int compareMessages(const MessageInfo& a, const MessageInfo& b);

// Sets the list's order to that of compareMessages: the order that inserting the messages one
// by one would give, since no two messages compare equal. With a pool its workers share the
// work.
void sortMessages(MessageList& messages, WorkerPool* pool = nullptr);
