#pragma once

#include <string>

class MessageInfo;

// The widths of the overview's list at which its line grows: up to classicWidth cells the
// line is the classic one of 83 cells; a wider list gives the subject every cell left after
// the fixed fields, and from datedWidth on a date column ends the line.
constexpr int overviewClassicWidth = 84;
constexpr int overviewDatedWidth = 100;

// The overview's line for a message in a list of listWidth cells (which shows listWidth - 1
// of them): the flags "P" and "E", then sender (8 cells), from (20) and subject (50, or the
// rest of a wider list), each cut or padded to its width and set apart by vertical lines; from
// overviewDatedWidth on, a vertical line and the date ("12 Jun 1995", blank without a day or
// month). The list cuts the line at its own width.
std::string overviewLine(const MessageInfo& info, int listWidth = overviewClassicWidth);
