#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads a decimal number at the start of text: leading blanks and tabs, then one sign, then
// digits up to the first other character. A number too large for 64 bits saturates at the
// nearest limit instead of overflowing.

// No digits give 0.
std::int64_t readDecimal(std::string_view text);
// No digits give nothing, which is not the same as 0.
std::optional<std::int64_t> readDecimalDigits(std::string_view text);
