#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

class MessageInfo;
class TMessagesCollection;
struct BodyLine;

// The loaded lines of a message of an opened mailbox as the writers and the views read them:
// the one place above the mailbox that knows how it keeps them.

// Written and shown in place of a line that could not be loaded for want of memory.
constexpr std::string_view outOfMemoryLine = "--- out of memory ---";

// Body line `line` of the message as it is loaded now, or null when it is not (a load that ran
// out of memory, or one that did not reach the line).
const BodyLine* loadedBodyLine(const MessageInfo& message, std::int32_t line);

// Loads body line `line` of message `index` alone and gives its text (without the quoted
// mark), or outOfMemoryLine when it could not be loaded. Valid until the next load.
std::string_view loadBodyLineText(TMessagesCollection& collection, std::int32_t index,
                                  std::int32_t line);

// Loads the header lines of message `index` and hands each, in order, to `write`; a single
// outOfMemoryLine when they could not be loaded.
void forEachHeaderLine(TMessagesCollection& collection, std::int32_t index,
                       const std::function<void(std::string_view)>& write);
