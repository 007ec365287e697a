#pragma once

#include <cstdint>
#include <string_view>

// Reads a decimal number at the start of text: leading blanks and tabs, then one sign, then
// digits up to the first other character. No digits give 0. A number too large for 64 bits
// saturates at the nearest limit instead of overflowing.
std::int64_t readDecimal(std::string_view text);
