#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

class TMessagesCollection;

// The loaded lines of a message of an opened mailbox as the writers read them: the one place
// in the composing code that knows how the mailbox keeps them.

// Written in place of a line that could not be loaded for want of memory, as the views show it.
constexpr std::string_view outOfMemoryLine = "--- out of memory ---";

// Loads body line `line` of message `index` alone and gives its text (without the quoted
// mark), or outOfMemoryLine when it could not be loaded. Valid until the next load.
std::string_view loadBodyLineText(TMessagesCollection& collection, std::int32_t index,
                                  std::int32_t line);

// Loads the header lines of message `index` and hands each, in order, to `write`; a single
// outOfMemoryLine when they could not be loaded.
void forEachHeaderLine(TMessagesCollection& collection, std::int32_t index,
                       const std::function<void(std::string_view)>& write);
