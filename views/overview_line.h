#pragma once

#include <string>

class MessageInfo;

// The overview's line for a message: the flags "P" and "E", then sender (8 cells), from (20)
// and subject (50), each cut or padded to its width and set apart by vertical lines. The list
// cuts the line at its own width.
std::string overviewLine(const MessageInfo& info);
