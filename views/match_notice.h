#pragma once

#include <cstddef>
#include <cstdint>

class TMessagesCollection;

// The record of a cmShowMatch broadcast: Find found its text in message `index` of
// `collection`, in bytes [start, end) of body line `line` as the message window shows it, or
// (line -1) in its header values only. The message window scrolls to the line and marks the
// text.
struct MatchNotice {
    TMessagesCollection* collection = nullptr;
    std::int32_t index = 0;
    std::int32_t line = -1;
    std::size_t start = 0;
    std::size_t end = 0;
};
