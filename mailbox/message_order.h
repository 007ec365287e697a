#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MessageInfo;

// Compares two texts byte by byte as unsigned numbers, with a-z folded to A-Z; a text that is
// the beginning of the other comes first; an absent text compares as an empty one.
int compareFoldedTexts(const std::optional<std::string>& a, const std::optional<std::string>& b);

// The order of a mailbox: urgent first, then sender, subject, date (to the minute), from and
// the position in the file. Negative when a comes first, 0 only for the same message.
int compareMessages(const MessageInfo& a, const MessageInfo& b);

// Puts messages into the order of compareMessages in O(n log n), the order that inserting them
// one by one would give (no two messages compare equal).
void sortMessages(std::vector<std::unique_ptr<MessageInfo>>& messages);
