#pragma once

#include <string>
#include <string_view>

// The dump tools' one escape rule: a backslash as "\\", a tab as "\t", a line feed as "\n"
// and every other byte below 0x20 or from 0x7F up as "\xHH" (lower-case hex), so that a
// value never breaks the line layout or steers a terminal.
std::string escapedText(std::string_view text);
