#pragma once

#include <string>
#include <string_view>

// The dump tools' one escape rule: a backslash as "\\", a tab as "\t", a line feed as "\n"
// and every other byte below 0x20 or from 0x7F up as "\xHH" (lower-case hex), so that a
// value never breaks the line layout or steers a terminal.
std::string escapedText(std::string_view text);

// A name or message for a terminal that keeps readable text readable: valid UTF-8 stays as
// it is, but every byte of a C0 control, DEL, a C1 control (U+0080 to U+009F), a
// bidirectional mark or override (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) and
// every byte that is no part of a valid UTF-8 sequence shows as "\xHH" (lower-case hex), so
// that the text can neither steer the terminal nor reorder what is printed around it.
std::string escapedForTerminal(std::string_view text);
