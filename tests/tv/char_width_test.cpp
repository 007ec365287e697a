/*
 * Pins how many cells a single code point takes: one or two when it is printable, zero when it is
 * not. Two tables cover picked code points, and a sweep over whole blocks compares the results
 * with wcwidth.
 */
#include "tv/char_width.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <utility>
#include <vector>

namespace {

TEST(CharWidth, PrintableCharactersTakeOneOrTwoCells) {
    // Near neighbours differ: halfwidth 0xFF61 takes one cell but fullwidth 0xFF21 two, and the
    // spacing mark 0x0903 takes one while the combining 0x0301 is in the zero table below.
    const std::vector<std::pair<char32_t, int>> cases = {
        {U'A', 1},   {U'~', 1},   {0x00A0, 1},  {U'é', 1},    {U'ø', 1},   {U'Ж', 1},
        {U'Ω', 1},   {0x0903, 1}, {U'€', 1},    {U'─', 1},    {0xE000, 1}, {0xFFFD, 1},
        {0xFF61, 1}, {0x3000, 2}, {U'日', 2},   {U'語', 2},   {U'の', 2},  {U'カ', 2},
        {0xAC00, 2}, {0xFF21, 2}, {0x1F600, 2}, {0x20000, 2}, {0x2615, 2},
    };
    for (auto [c, width] : cases)
        EXPECT_EQ(charWidth(c), width) << std::hex << static_cast<unsigned>(c);
}

TEST(CharWidth, ControlsFormatZeroWidthAndUnassignedAreNotPrintable) {
    // The last two values lie past the end of Unicode, so the function must cope with any
    // char32_t.
    const std::vector<char32_t> cases = {
        0x0000, 0x0009, 0x001B, 0x007F, 0x0085, 0x009B, 0x00AD, 0x0301,   0x0378,   0x1160,
        0x11A8, 0x200B, 0x200D, 0x200E, 0x202A, 0x202E, 0x2028, 0x2029,   0x2066,   0x2069,
        0xD7B0, 0xD800, 0xDFFF, 0xFE0F, 0xFEFF, 0xFFFE, 0xFFFF, 0x10FFFF, 0x110000, 0xFFFFFFFF,
    };
    for (char32_t c : cases)
        EXPECT_EQ(charWidth(c), 0) << std::hex << static_cast<unsigned>(c);
}

// Terminals measure with the C library's wcwidth: on ordinary Latin, Greek, Cyrillic and CJK
// text both must agree, or the screen's columns would slip.
TEST(CharWidth, AgreesWithTheCLibraryOnLatinGreekCyrillicAndCjk) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        GTEST_SKIP() << "no C.UTF-8 locale";
    // The gap at 0x00AD is deliberate: the soft hyphen has width 0 in the table above.
    const std::vector<std::pair<char32_t, char32_t>> blocks = {
        {0x0020, 0x007E}, {0x00A0, 0x00AC}, {0x00AE, 0x024F}, {0x0370, 0x0377}, {0x0391, 0x03A1},
        {0x03A3, 0x03FF}, {0x0400, 0x0482}, {0x048A, 0x04FF}, {0x2010, 0x2027}, {0x2500, 0x257F},
        {0x3041, 0x3096}, {0x30A1, 0x30FA}, {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3}, {0xFF01, 0xFF60},
    };
    for (auto [first, last] : blocks) {
        for (char32_t c = first; c <= last; ++c)
            EXPECT_EQ(charWidth(c), wcwidth(static_cast<wchar_t>(c)))
                << std::hex << static_cast<unsigned>(c);
    }
    // The locale belongs to the whole process, so it is put back for later tests.
    std::setlocale(LC_CTYPE, "C");
}

} // namespace
