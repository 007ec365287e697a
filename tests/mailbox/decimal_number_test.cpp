/*
 * Checks a lenient reader of decimal numbers against a table of texts. Leading blanks and tabs are
 * skipped, one sign may follow, and reading stops at the first character that is no digit. One
 * function gives 0 when there was no digit, the other gives nothing.
 */
#include "mailbox/decimal_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

namespace {

struct NumberCase {
    const char* text;
    std::int64_t expected;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside NumberCase; failures
// then show the text instead of raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << "readDecimal(" << ::testing::PrintToString(std::string(c.text)) << ") = " << c.expected;
}

class DecimalNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DecimalNumberTest, ReadsLikeTheHeaderNumbers) {
    EXPECT_EQ(readDecimal(GetParam().text), GetParam().expected);
}

constexpr std::int64_t maxValue = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t minValue = std::numeric_limits<std::int64_t>::min();

// A line feed is not skipped as a blank, and nothing may stand between the sign and the digits, so
// "\n5" and " - 3" give 0. Values out of range stop at the nearest limit: one above the maximum
// gives the maximum.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalNumberTest,
                         ::testing::Values(NumberCase{"123", 123}, NumberCase{"  \t 42", 42},
                                           NumberCase{"+7", 7}, NumberCase{"-15", -15},
                                           NumberCase{"12abc", 12}, NumberCase{"", 0},
                                           NumberCase{"abc", 0}, NumberCase{"-", 0},
                                           NumberCase{"+-3", 0}, NumberCase{" - 3", 0},
                                           NumberCase{"\n5", 0}, NumberCase{"007", 7},
                                           NumberCase{"9223372036854775807", maxValue},
                                           NumberCase{"9223372036854775808", maxValue},
                                           NumberCase{"99999999999999999999999", maxValue},
                                           NumberCase{"-9223372036854775808", minValue},
                                           NumberCase{"-9223372036854775809", minValue},
                                           NumberCase{"-99999999999999999999999", minValue}));

// Whether a number had a digit at all tells "Content-Length: 0" from "Content-Length: x".
TEST(DecimalDigitsTest, NoDigitGivesNothingAndZeroGivesZero) {
    EXPECT_EQ(readDecimalDigits("0"), std::optional<std::int64_t>(0));
    EXPECT_EQ(readDecimalDigits(" \t-0 bytes"), std::optional<std::int64_t>(0));
    EXPECT_EQ(readDecimalDigits("+12x"), std::optional<std::int64_t>(12));
    EXPECT_EQ(readDecimalDigits("99999999999999999999999"), std::optional<std::int64_t>(maxValue));
    // None of these has a digit where one may stand, even if one comes later, as in "+-3".
    for (const char* text : {"", "x", "-", "+", " - 3", "+-3", "\n5", " \t "}) {
        EXPECT_EQ(readDecimalDigits(text), std::nullopt) << text;
    }
}

} // namespace
