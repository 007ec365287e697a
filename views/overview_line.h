#pragma once

#include <cstddef>
#include <string>

class MessageInfo;

// The overview's line for a message: the flags "P" and "E", then sender (8), from (20) and
// subject (50), each cut or padded to its width and set apart by vertical lines. The line is
// cut to capacity - 1 characters, as a list asks for its items.
std::string overviewLine(const MessageInfo& info, std::size_t capacity);
