#include "tv/platform/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

namespace {

// Joins the glyphs of a range with both ends included. The counter is an int because a
// std::uint8_t would wrap to 0 after 0xFF and never end such a range.
std::string glyphs(int from, int to) {
    std::string out;
    for (int b = from; b <= to; ++b)
        out += Cp437::utf8(static_cast<std::uint8_t>(b));
    return out;
}

TEST(Cp437, ControlBytesShowAsTheirPcGlyphs) {
    EXPECT_EQ(glyphs(0x01, 0x1F), "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
    EXPECT_EQ(Cp437::utf8(0x7F), "⌂");
    EXPECT_EQ(Cp437::utf8(0x00), " ");
}

TEST(Cp437, LinesAndBlocksShowAsBoxDrawing) {
    EXPECT_EQ(glyphs(0xB0, 0xDF), "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀");
}

TEST(Cp437, LettersAndSymbolsOfTheUpperHalf) {
    EXPECT_EQ(glyphs(0x80, 0xAF), "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»");
    EXPECT_EQ(glyphs(0xE0, 0xFE), "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■");
    // 0xFF is a no-break space, which could not be told from a plain blank in the string above, so
    // it is checked by its code point.
    EXPECT_EQ(Cp437::codePoint(0xFF), U'\u00A0');
}

TEST(Cp437, AsciiShowsAsItself) {
    // Stops before 0x7F, which has a glyph of its own.
    for (int b = 0x20; b < 0x7F; ++b)
        EXPECT_EQ(Cp437::codePoint(static_cast<std::uint8_t>(b)), static_cast<char32_t>(b));
}

TEST(Cp437, NoByteBecomesAControlCharacter) {
    for (int b = 0; b < 256; ++b) {
        char32_t c = Cp437::codePoint(static_cast<std::uint8_t>(b));
        EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c < 0xA0)) << "byte " << b;
        for (char byte : Cp437::utf8(static_cast<std::uint8_t>(b))) {
            // A plain char may be signed, and then each byte from 0x80 up would count as less than
            // 0x20. Bytes 0x80 to 0x9F are allowed here, as they are normal inside a UTF-8
            // sequence.
            auto u = static_cast<unsigned char>(byte);
            EXPECT_FALSE(u < 0x20 || u == 0x7F) << "byte " << b;
        }
    }
}

TEST(Cp437, EveryByteButNulHasItsOwnGlyph) {
    std::set<char32_t> seen;
    // Starts at 1 because byte 0 shares its blank with 0x20; 255 different code points then prove
    // that no two bytes look the same.
    for (int b = 1; b < 256; ++b)
        seen.insert(Cp437::codePoint(static_cast<std::uint8_t>(b)));
    EXPECT_EQ(seen.size(), 255u);
}

TEST(Cp437, EveryGlyphIsOneColumnWide) {
    // wcwidth depends on the locale, so without a UTF-8 one the comparison would mean nothing.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        GTEST_SKIP() << "no C.UTF-8 locale";
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(Cp437::codePoint(static_cast<std::uint8_t>(b)))), 1)
            << "byte " << b;
    std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437, AsciiStandInsArePrintable) {
    for (int b = 0; b < 256; ++b) {
        char c = Cp437::asciiStandIn(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << b;
    }
}

TEST(Cp437, AsciiStandInsFollowTheShape) {
    struct Case {
        std::uint8_t byte;
        char expected;
    };
    const Case cases[] = {{'A', 'A'},  {'~', '~'},  {0xC4, '-'}, {0xCD, '-'}, {0xB3, '|'},
                          {0xBA, '|'}, {0xDA, '+'}, {0xC9, '+'}, {0xC5, '+'}, {0xB0, '#'},
                          {0xDB, '#'}, {0x18, '^'}, {0x19, 'v'}, {0x10, '>'}, {0x11, '<'},
                          {0x82, '?'}, {0x01, '?'}, {0x00, ' '}, {0xFF, ' '}};
    for (const Case& c : cases)
        EXPECT_EQ(Cp437::asciiStandIn(c.byte), c.expected) << "byte " << int(c.byte);
}

TEST(Cp437, LineDrawingLetters) {
    struct Case {
        std::uint8_t byte;
        char expected;
    };
    // Double lines share the letters of single ones, so 0xDA and 0xC9 are both 'l'. A result of 0
    // means that the byte has no such letter.
    const Case cases[] = {
        {0xC4, 'q'}, {0xB3, 'x'}, {0xDA, 'l'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xD9, 'j'}, {0xC3, 't'},
        {0xB4, 'u'}, {0xC2, 'w'}, {0xC1, 'v'}, {0xC5, 'n'}, {0xCD, 'q'}, {0xBA, 'x'}, {0xC9, 'l'},
        {0xBB, 'k'}, {0xC8, 'm'}, {0xBC, 'j'}, {0xB0, 'a'}, {0xDB, '0'}, {'A', 0},    {0x82, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Cp437::acsLetter(c.byte), c.expected) << "byte " << int(c.byte);
}

TEST(Cp437, GlyphsMapBackToTheirBytes) {
    for (int b = 1; b < 256; ++b) {
        auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(Cp437::byteOf(Cp437::codePoint(byte)), std::optional<std::uint8_t>(byte))
            << "byte " << b;
    }
    // Two bytes show as a blank; the way back must pick 0x20 and not 0.
    EXPECT_EQ(Cp437::byteOf(U' '), std::optional<std::uint8_t>(' '));
    EXPECT_EQ(Cp437::byteOf(U'é'), std::optional<std::uint8_t>(0x82));
    EXPECT_EQ(Cp437::byteOf(U'╔'), std::optional<std::uint8_t>(0xC9));
    EXPECT_EQ(Cp437::byteOf(U'▲'), std::optional<std::uint8_t>(0x1E));
}

TEST(Cp437, CharactersOutsideTheSetHaveNoByte) {
    // The Greek β is refused although the set has the similar ß: characters are matched exactly,
    // not by their look.
    for (char32_t c : {U'\t', char32_t{0x7F}, char32_t{0x9B}, U'€', U'日', U'β', char32_t{0x1F600}})
        EXPECT_EQ(Cp437::byteOf(c), std::nullopt) << static_cast<unsigned>(c);
}

} // namespace
