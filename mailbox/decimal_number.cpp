#include "mailbox/decimal_number.h"

#include <limits>

namespace {

// The number, and in `digits` whether there was one: dates read many numbers, so this is the
// one loop without an optional.
std::int64_t readNumber(std::string_view text, bool& digits) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate towards the negative side, which holds one more value than the positive.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool saturated = false;
    const std::size_t firstDigit = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        if (value < (lowest + digit) / 10) {
            saturated = true;
            value = lowest;
            continue;
        }
        value = value * 10 - digit;
    }
    digits = i > firstDigit;
    if (negative) {
        return value;
    }
    if (saturated || value == lowest) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return -value;
}

} // namespace

std::int64_t readDecimal(std::string_view text) {
    bool digits = false;
    return readNumber(text, digits);
}

std::optional<std::int64_t> readDecimalDigits(std::string_view text) {
    bool digits = false;
    const std::int64_t value = readNumber(text, digits);
    return digits ? std::optional<std::int64_t>(value) : std::nullopt;
}
