#pragma once

#include "search/text_pattern.h"

#include <cstdint>

// Where Find found its text: a message of the mailbox's order, and in it a header value or a
// body line as the message window shows it, with the bytes matched in that line.
struct FoundPlace {
    std::int32_t index = 0;
    bool inBody = false;
    std::int32_t line = 0;
    TextMatch match;
};
