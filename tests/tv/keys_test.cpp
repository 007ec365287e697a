/*
 * Checks the key constants and the functions that convert between characters and Alt or Ctrl key
 * codes. One table sets each constant beside its value as a plain number; one test compares the
 * two and another looks for doubles. In these codes the high byte is the scan code and the low
 * byte the character, if the key has one, so Ctrl-A is 0x1E01 and Alt-A is 0x1E00. The conversion
 * tests rest on that split and on 0 as the answer for no match.
 */
#include "tv/keys.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <ostream>

namespace {

struct AltCase {
    char c;
    // Zero where getAltCode() has no key to give. That includes the minus sign and the space,
    // although kbAltMinus and kbAltSpace exist.
    std::uint16_t code;
};

// Shows the character and the code in hex when a case fails. The stream is set back to decimal at
// the end because std::hex stays in force for later numbers.
void PrintTo(const AltCase& c, std::ostream* os) {
    *os << "getAltCode(" << ::testing::PrintToString(c.c) << ") = 0x" << std::hex << c.code
        << std::dec;
}

class AltCodeTest : public ::testing::TestWithParam<AltCase> {};

// Small and capital letters must give the same key: both x and X lead to kbAltX.
TEST_P(AltCodeTest, LetterOrDigitGivesItsAltKey) {
    EXPECT_EQ(getAltCode(GetParam().c), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Keys, AltCodeTest,
                         ::testing::Values(AltCase{'x', kbAltX}, AltCase{'X', kbAltX},
                                           AltCase{'f', kbAltF}, AltCase{'q', kbAltQ},
                                           AltCase{'m', kbAltM}, AltCase{'1', kbAlt1},
                                           AltCase{'9', kbAlt9}, AltCase{'0', kbAlt0},
                                           AltCase{'-', 0}, AltCase{' ', 0}));

// Every key code with its raw value, written out from the PC keyboard's scan codes: the
// decoder's tests compare what it gives with these same constants, so a wrong or doubled
// constant would pass them unseen.
struct KeyPin {
    // Made by the PIN macro from the constant's own identifier, so the label in a message cannot
    // differ from the constant tested: PIN(kbEsc, 0x011B) becomes {"kbEsc", kbEsc, 0x011B}.
    const char* name;
    std::uint16_t code;
    // Must stay a literal number. Written in terms of another constant, it would change along with
    // that one and the comparison would prove nothing.
    std::uint16_t raw;
};

// clang-format off
#define PIN(name, raw) KeyPin{#name, name, raw}
// clang-format on

const KeyPin keyPins[] = {
    PIN(kbNoKey, 0x0000),    PIN(kbEsc, 0x011B),       PIN(kbBack, 0x0E08),
    PIN(kbCtrlBack, 0x0E7F), PIN(kbTab, 0x0F09),       PIN(kbShiftTab, 0x0F00),
    PIN(kbEnter, 0x1C0D),    PIN(kbCtrlEnter, 0x1C0A), PIN(kbHome, 0x4700),
    PIN(kbUp, 0x4800),       PIN(kbPgUp, 0x4900),      PIN(kbLeft, 0x4B00),
    PIN(kbRight, 0x4D00),    PIN(kbEnd, 0x4F00),       PIN(kbDown, 0x5000),
    PIN(kbPgDn, 0x5100),     PIN(kbIns, 0x5200),       PIN(kbDel, 0x5300),
    PIN(kbShiftIns, 0x0500), PIN(kbShiftDel, 0x0700),  PIN(kbCtrlIns, 0x9200),
    PIN(kbCtrlDel, 0x9300),  PIN(kbCtrlLeft, 0x7300),  PIN(kbCtrlRight, 0x7400),
    PIN(kbCtrlEnd, 0x7500),  PIN(kbCtrlPgDn, 0x7600),  PIN(kbCtrlHome, 0x7700),
    PIN(kbCtrlPgUp, 0x8400), PIN(kbCtrlUp, 0x8D00),    PIN(kbCtrlDown, 0x9100),
    PIN(kbF1, 0x3B00),       PIN(kbF2, 0x3C00),        PIN(kbF3, 0x3D00),
    PIN(kbF4, 0x3E00),       PIN(kbF5, 0x3F00),        PIN(kbF6, 0x4000),
    PIN(kbF7, 0x4100),       PIN(kbF8, 0x4200),        PIN(kbF9, 0x4300),
    PIN(kbF10, 0x4400),      PIN(kbF11, 0x8500),       PIN(kbF12, 0x8600),
    PIN(kbShiftF1, 0x5400),  PIN(kbShiftF2, 0x5500),   PIN(kbShiftF3, 0x5600),
    PIN(kbShiftF4, 0x5700),  PIN(kbShiftF5, 0x5800),   PIN(kbShiftF6, 0x5900),
    PIN(kbShiftF7, 0x5A00),  PIN(kbShiftF8, 0x5B00),   PIN(kbShiftF9, 0x5C00),
    PIN(kbShiftF10, 0x5D00), PIN(kbShiftF11, 0x8700),  PIN(kbShiftF12, 0x8800),
    PIN(kbCtrlF1, 0x5E00),   PIN(kbCtrlF2, 0x5F00),    PIN(kbCtrlF3, 0x6000),
    PIN(kbCtrlF4, 0x6100),   PIN(kbCtrlF5, 0x6200),    PIN(kbCtrlF6, 0x6300),
    PIN(kbCtrlF7, 0x6400),   PIN(kbCtrlF8, 0x6500),    PIN(kbCtrlF9, 0x6600),
    PIN(kbCtrlF10, 0x6700),  PIN(kbCtrlF11, 0x8900),   PIN(kbCtrlF12, 0x8A00),
    PIN(kbAltF1, 0x6800),    PIN(kbAltF2, 0x6900),     PIN(kbAltF3, 0x6A00),
    PIN(kbAltF4, 0x6B00),    PIN(kbAltF5, 0x6C00),     PIN(kbAltF6, 0x6D00),
    PIN(kbAltF7, 0x6E00),    PIN(kbAltF8, 0x6F00),     PIN(kbAltF9, 0x7000),
    PIN(kbAltF10, 0x7100),   PIN(kbAltF11, 0x8B00),    PIN(kbAltF12, 0x8C00),
    PIN(kbAltQ, 0x1000),     PIN(kbAltW, 0x1100),      PIN(kbAltE, 0x1200),
    PIN(kbAltR, 0x1300),     PIN(kbAltT, 0x1400),      PIN(kbAltY, 0x1500),
    PIN(kbAltU, 0x1600),     PIN(kbAltI, 0x1700),      PIN(kbAltO, 0x1800),
    PIN(kbAltP, 0x1900),     PIN(kbAltA, 0x1E00),      PIN(kbAltS, 0x1F00),
    PIN(kbAltD, 0x2000),     PIN(kbAltF, 0x2100),      PIN(kbAltG, 0x2200),
    PIN(kbAltH, 0x2300),     PIN(kbAltJ, 0x2400),      PIN(kbAltK, 0x2500),
    PIN(kbAltL, 0x2600),     PIN(kbAltZ, 0x2C00),      PIN(kbAltX, 0x2D00),
    PIN(kbAltC, 0x2E00),     PIN(kbAltV, 0x2F00),      PIN(kbAltB, 0x3000),
    PIN(kbAltN, 0x3100),     PIN(kbAltM, 0x3200),      PIN(kbAlt1, 0x7800),
    PIN(kbAlt2, 0x7900),     PIN(kbAlt3, 0x7A00),      PIN(kbAlt4, 0x7B00),
    PIN(kbAlt5, 0x7C00),     PIN(kbAlt6, 0x7D00),      PIN(kbAlt7, 0x7E00),
    PIN(kbAlt8, 0x7F00),     PIN(kbAlt9, 0x8000),      PIN(kbAlt0, 0x8100),
    PIN(kbAltMinus, 0x8200), PIN(kbAltEqual, 0x8300),  PIN(kbAltSpace, 0x0200),
    PIN(kbCtrlA, 0x1E01),    PIN(kbCtrlB, 0x3002),     PIN(kbCtrlC, 0x2E03),
    PIN(kbCtrlD, 0x2004),    PIN(kbCtrlE, 0x1205),     PIN(kbCtrlF, 0x2106),
    PIN(kbCtrlG, 0x2207),    PIN(kbCtrlH, 0x2308),     PIN(kbCtrlI, 0x1709),
    PIN(kbCtrlJ, 0x240A),    PIN(kbCtrlK, 0x250B),     PIN(kbCtrlL, 0x260C),
    PIN(kbCtrlM, 0x320D),    PIN(kbCtrlN, 0x310E),     PIN(kbCtrlO, 0x180F),
    PIN(kbCtrlP, 0x1910),    PIN(kbCtrlQ, 0x1011),     PIN(kbCtrlR, 0x1312),
    PIN(kbCtrlS, 0x1F13),    PIN(kbCtrlT, 0x1414),     PIN(kbCtrlU, 0x1615),
    PIN(kbCtrlV, 0x2F16),    PIN(kbCtrlW, 0x1117),     PIN(kbCtrlX, 0x2D18),
    PIN(kbCtrlY, 0x1519),    PIN(kbCtrlZ, 0x2C1A),
};

#undef PIN

TEST(KeyCodes, EachHasItsRawValue) {
    for (const KeyPin& pin : keyPins) {
        // EXPECT_EQ lets the loop go on, so one run lists all the constants that are wrong.
        EXPECT_EQ(pin.code, pin.raw) << pin.name;
    }
}

// Distinct from each other and, by their scan code byte, from the plain characters (a
// printable key's code is the character alone).
TEST(KeyCodes, AllAreDistinctAndNoneIsAPlainCharacter) {
    std::map<std::uint16_t, const char*> seen;
    for (const KeyPin& pin : keyPins) {
        // emplace() keeps the entry already there when the code is known, so at->second is the
        // name of the earlier constant and the message shows both.
        auto [at, fresh] = seen.emplace(pin.code, pin.name);
        EXPECT_TRUE(fresh) << pin.name << " has the code of " << at->second;
        // kbNoKey is 0 as a whole and so has no scan code to check.
        if (pin.code != kbNoKey) {
            // For kbEsc, 0x011B >> 8 is 1; a plain a is 0x0061 and gives 0.
            EXPECT_NE(pin.code >> 8, 0) << pin.name;
        }
    }
    EXPECT_EQ(seen.size(), std::size(keyPins));
}

// The modifier bits are single bits, Shift being both of its sides.
TEST(KeyCodes, ModifierStatesAreSeparateBits) {
    EXPECT_EQ(kbRightShift, 0x0001);
    EXPECT_EQ(kbLeftShift, 0x0002);
    EXPECT_EQ(kbShift, 0x0003);
    // Ctrl and Alt have one bit each that Shift does not use, so states can be joined with | and
    // taken apart again: Ctrl with Shift is 0x0004 | 0x0003 = 0x0007.
    EXPECT_EQ(kbCtrlShift, 0x0004);
    EXPECT_EQ(kbAltShift, 0x0008);
}

// The way back from getAltCode(), except that case is lost: f gives kbAltF, and that gives F.
TEST(AltChar, AltKeysGiveTheirUpperCaseCharacter) {
    EXPECT_EQ(getAltChar(kbAltF), 'F');
    EXPECT_EQ(getAltChar(kbAltZ), 'Z');
    EXPECT_EQ(getAltChar(kbAltA), 'A');
    EXPECT_EQ(getAltChar(kbAlt5), '5');
    EXPECT_EQ(getAltChar(kbAlt0), '0');
}

TEST(AltChar, OtherKeysGiveNothing) {
    EXPECT_EQ(getAltChar(kbF1), 0);
    // A plain character's code has a zero high byte, so there is no scan code to look up.
    EXPECT_EQ(getAltChar('a'), 0);
    // 0x1E01 against 0x1E00 for Alt-A: a lookup by the high byte alone would wrongly answer A, so
    // the low byte has to be zero too.
    EXPECT_EQ(getAltChar(kbCtrlA), 0); // same scan code as Alt-A, but a character
    EXPECT_EQ(getAltChar(kbEnter), 0);
}

// The low byte of the result is the letter's place in the alphabet: y is the 25th, so kbCtrlY is
// 0x1519. Both cases of a letter give the same key, and a digit gives 0.
TEST(CtrlCode, LettersGiveTheirControlKey) {
    EXPECT_EQ(getCtrlCode('a'), kbCtrlA);
    EXPECT_EQ(getCtrlCode('A'), kbCtrlA);
    EXPECT_EQ(getCtrlCode('y'), kbCtrlY);
    EXPECT_EQ(getCtrlCode('Z'), kbCtrlZ);
    EXPECT_EQ(getCtrlCode('1'), 0);
}

} // namespace
