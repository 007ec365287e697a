/*
 * Translates between code page 437 bytes and what a terminal can show. Two glyph tables give a
 * byte's Unicode character, and byteOf searches the same tables backwards through a sorted copy.
 * For terminals without Unicode, line-drawing bytes are first reduced to the arms they have, from
 * which either an alternate-character-set letter or a plain ASCII character is picked; other bytes
 * go through a switch. The functions keep no state apart from that sorted copy, built on the first
 * search that needs it.
 */
#include "tv/platform/cp437.h"

#include "tv/platform/utf8.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Glyphs of 0x00-0x1F; 0x20-0x7E are ASCII, 0x7F is the house.
constexpr std::array<char16_t, 32> lowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Glyphs of 0x80-0xFF.
constexpr std::array<char16_t, 128> highGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

// Line-drawing bytes 0xB3-0xDA by shape: which arms (up, down, left, right) they have.
// Double and mixed lines fall back to the single-line shape of the same arms.
struct Arms {
    bool up, down, left, right;
};

// Covers every byte from 0xB3 to 0xDA; those outside the range give nothing, which sends the
// callers on to their own switch. 0xB3 and its double form 0xBA both give up and down.
std::optional<Arms> boxArms(std::uint8_t byte) {
    switch (byte) {
    case 0xB3:
    case 0xBA:
        return Arms{true, true, false, false};
    case 0xC4:
    case 0xCD:
        return Arms{false, false, true, true};
    case 0xB4:
    case 0xB5:
    case 0xB6:
    case 0xB9:
        return Arms{true, true, true, false};
    case 0xC3:
    case 0xC6:
    case 0xC7:
    case 0xCC:
        return Arms{true, true, false, true};
    case 0xBF:
    case 0xB7:
    case 0xB8:
    case 0xBB:
        return Arms{false, true, true, false};
    case 0xDA:
    case 0xD5:
    case 0xD6:
    case 0xC9:
        return Arms{false, true, false, true};
    case 0xD9:
    case 0xBC:
    case 0xBD:
    case 0xBE:
        return Arms{true, false, true, false};
    case 0xC0:
    case 0xC8:
    case 0xD3:
    case 0xD4:
        return Arms{true, false, false, true};
    case 0xC1:
    case 0xCA:
    case 0xCF:
    case 0xD0:
        return Arms{true, false, true, true};
    case 0xC2:
    case 0xCB:
    case 0xD1:
    case 0xD2:
        return Arms{false, true, true, true};
    case 0xC5:
    case 0xCE:
    case 0xD7:
    case 0xD8:
        return Arms{true, true, true, true};
    default:
        return std::nullopt;
    }
}

// The tests run from four arms to three to two, because each looks only at the arms it needs: a
// cross tested for up and down first would come out as a plain vertical line. The last return is
// left with up and right, which holds only because boxArms never gives fewer than two arms.
char acsOfArms(const Arms& a) {
    if (a.up && a.down && a.left && a.right)
        return 'n';
    if (a.up && a.down && a.left)
        return 'u';
    if (a.up && a.down && a.right)
        return 't';
    if (a.left && a.right && a.up)
        return 'v';
    if (a.left && a.right && a.down)
        return 'w';
    if (a.up && a.down)
        return 'x';
    if (a.left && a.right)
        return 'q';
    if (a.down && a.left)
        return 'k';
    if (a.down && a.right)
        return 'l';
    if (a.up && a.left)
        return 'j';
    return 'm';
}

// Only straight lines get their own character; corners, tees and crosses all become '+'.
char asciiOfArms(const Arms& a) {
    if (a.up && a.down && !a.left && !a.right)
        return '|';
    if (a.left && a.right && !a.up && !a.down)
        return '-';
    return '+';
}

} // namespace

char32_t Cp437::codePoint(std::uint8_t byte) {
    if (byte < 0x20)
        return lowGlyphs[byte];
    if (byte < 0x7F)
        return byte;
    if (byte == 0x7F)
        return 0x2302;
    // 0x80 is entry 0 and 0xFF entry 127, so no byte can run past the table.
    return highGlyphs[byte - 0x80];
}

std::string Cp437::utf8(std::uint8_t byte) {
    return Utf8::encode(codePoint(byte));
}

char Cp437::asciiStandIn(std::uint8_t byte) {
    if (byte >= 0x20 && byte < 0x7F)
        return static_cast<char>(byte);
    // Takes all the line-drawing bytes, so the switch below deals only with blanks, blocks,
    // arrows, dots and the rest.
    if (auto arms = boxArms(byte))
        return asciiOfArms(*arms);
    switch (byte) {
    case 0x00:
    case 0xFF:
        return ' ';
    case 0xB0:
    case 0xB1:
    case 0xB2:
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF:
    case 0xFE:
        return '#';
    case 0x18:
    case 0x1E:
        return '^';
    case 0x19:
    case 0x1F:
        return 'v';
    case 0x1A:
    case 0x10:
        return '>';
    case 0x1B:
    case 0x11:
        return '<';
    case 0x07:
    case 0xF9:
    case 0xFA:
        return '.';
    default:
        return '?';
    }
}

// The letters are codes and not the characters shown: '-' here stands for an up arrow, while
// asciiStandIn gives '-' for a horizontal line. Half blocks such as 0xDC have no letter and give
// 0, though asciiStandIn has '#' for them.
char Cp437::acsLetter(std::uint8_t byte) {
    if (auto arms = boxArms(byte))
        return acsOfArms(*arms);
    switch (byte) {
    case 0xB0:
    case 0xB1:
    case 0xB2:
        return 'a';
    case 0xDB:
        return '0';
    case 0xFE:
    case 0x07:
    case 0xF9:
    case 0xFA:
        return '~';
    case 0x04:
        return '`';
    case 0xF8:
        return 'f';
    case 0xF1:
        return 'g';
    case 0xF3:
        return 'y';
    case 0xF2:
        return 'z';
    case 0xE3:
        return '{';
    case 0x9C:
        return '}';
    case 0x1A:
    case 0x10:
        return '+';
    case 0x1B:
    case 0x11:
        return ',';
    case 0x18:
    case 0x1E:
        return '-';
    case 0x19:
    case 0x1F:
        return '.';
    default:
        return 0;
    }
}

std::optional<std::uint8_t> Cp437::byteOf(char32_t glyph) {
    // ASCII maps to itself and needs no table. 0x7F is left out because that byte shows as the
    // house, so the character 0x7F has no byte here.
    if (glyph >= 0x20 && glyph < 0x7F)
        return static_cast<std::uint8_t>(glyph);
    // The glyphs of 0x01-0x1F and 0x7F-0xFE with their bytes, sorted once.
    using Table = std::array<std::pair<char32_t, std::uint8_t>, 0x1F + 0x80>;
    static const Table sorted = [] {
        Table table{};
        std::size_t n = 0;
        // The loop stores 31 low bytes and 128 from 0x7F to 0xFE, which fills the table's 159
        // entries exactly; a change to these bounds must change the size too. 0x00 is skipped
        // because its glyph is the ordinary blank, already answered above as ' '.
        for (int b = 1; b < 0xFF; ++b) {
            if (b < 0x20 || b >= 0x7F)
                table[n++] = {codePoint(static_cast<std::uint8_t>(b)),
                              static_cast<std::uint8_t>(b)};
        }
        // Pairs sort by glyph first, as the binary search below requires.
        std::sort(table.begin(), table.end());
        return table;
    }();
    // Byte 0 is the lowest second member, so the search stops at the first entry with this glyph.
    // For 0x2502 that entry holds 0xB3.
    auto at =
        std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(glyph, std::uint8_t{0}));
    if (at != sorted.end() && at->first == glyph)
        return at->second;
    // The no-break space is the glyph of 0xFF, which the loop above leaves out of the table.
    if (glyph == 0x00A0)
        return 0xFF;
    return std::nullopt;
}
