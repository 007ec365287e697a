#pragma once

#include <ostream>
#include <string_view>

// The cells that the text of a quoted line may take; every quoted line is "> " and that text.
constexpr int quoteWidth = 72;

// Writes one body line as one or more quoted lines ("> " + text + '\n'). Leading blanks and
// tabs become blanks and give the indentation, which lines wrapped between words keep; a word
// too long for a line is cut hard, and its rest starts without indentation. Widths count
// cells as shown; a cut never falls inside a character. Trailing blanks are left out.
void writeQuotedLine(std::ostream& out, std::string_view text);
