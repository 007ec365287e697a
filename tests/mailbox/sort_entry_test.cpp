/*
 * Checks textDigit against a table of texts and depths, with each expected value packed
 * independently by a small helper, so a change to the folding, the padding or the count shows up
 * as a named case.
 */
#include "mailbox/sort_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// A digit as the rules give it: up to seven bytes, first byte highest, then the count.
std::uint64_t digitOf(std::string_view bytes, unsigned count) {
    std::uint64_t digit = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        // Missing bytes become zero, so "ABC" is padded on the right. The unsigned cast keeps a
        // byte such as 0xe1 from sign-extending over the bytes already packed.
        digit = (digit << 8) | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
    }
    // The count takes the low four bits, 60 bits in all: "ABC" with 3 gives 0x414243000000003. It
    // tells a real NUL from padding.
    return (digit << 4) | count;
}

struct DigitCase {
    const char* name;
    std::string text;
    // Counted in bytes, not in digits: 7 is where the second digit starts.
    std::uint32_t depth;
    std::uint64_t digit;
};

TEST(TextDigitTest, SevenFoldedBytesAndTheCountLeft) {
    // digitOf does not fold, so the expected bytes are written in capitals. A count of 8 stands
    // for more than seven bytes left, however many.
    const DigitCase cases[] = {
        {"empty", "", 0, 0},
        {"short", "abc", 0, digitOf("ABC", 3)},
        {"past the end", "abc", 3, 0},
        {"far past the end", "abc", 7, 0},
        {"seven bytes", "abcdefg", 0, digitOf("ABCDEFG", 7)},
        {"eight bytes", "abcdefgh", 0, digitOf("ABCDEFG", 8)},
        {"the eighth", "abcdefgh", 7, digitOf("H", 1)},
        {"long text", "ann.longname@example.org", 0, digitOf("ANN.LON", 8)},
        {"inside", "ann.longname@example.org", 7, digitOf("GNAME@E", 8)},
        {"tail of a long text", "0123456789", 7, digitOf("789", 3)},
        {"tail of seven", "0123456789abcd", 7, digitOf("789ABCD", 7)},
        {"only a to z fold", "az@[`{", 0, digitOf("AZ@[`{", 6)},
        {"high bytes stay", "\xe1\xfa\x81\xc1", 0, digitOf("\xe1\xfa\x81\xc1", 4)},
        {"a NUL is a byte", std::string("a\0b", 3), 0, digitOf(std::string("A\0B", 3), 3)},
        {"capitals stay", "ZED", 0, digitOf("ZED", 3)},
    };
    for (const DigitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textDigit(c.text, c.depth), c.digit);
    }
}

} // namespace
