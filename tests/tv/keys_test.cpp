#include "tv/keys.h"

#include <gtest/gtest.h>

namespace {

struct AltCase {
    char c;
    std::uint16_t code;
};

class AltCodeTest : public ::testing::TestWithParam<AltCase> {};

TEST_P(AltCodeTest, LetterOrDigitGivesItsAltKey) {
    EXPECT_EQ(getAltCode(GetParam().c), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Keys, AltCodeTest,
                         ::testing::Values(AltCase{'x', kbAltX}, AltCase{'X', kbAltX},
                                           AltCase{'f', kbAltF}, AltCase{'q', kbAltQ},
                                           AltCase{'m', kbAltM}, AltCase{'1', kbAlt1},
                                           AltCase{'9', kbAlt9}, AltCase{'0', kbAlt0},
                                           AltCase{'-', 0}, AltCase{' ', 0}));

TEST(AltChar, AltKeysGiveTheirUpperCaseCharacter) {
    EXPECT_EQ(getAltChar(kbAltF), 'F');
    EXPECT_EQ(getAltChar(kbAltZ), 'Z');
    EXPECT_EQ(getAltChar(kbAltA), 'A');
    EXPECT_EQ(getAltChar(kbAlt5), '5');
    EXPECT_EQ(getAltChar(kbAlt0), '0');
}

TEST(AltChar, OtherKeysGiveNothing) {
    EXPECT_EQ(getAltChar(kbF1), 0);
    EXPECT_EQ(getAltChar('a'), 0);
    EXPECT_EQ(getAltChar(kbCtrlA), 0); // same scan code as Alt-A, but a character
    EXPECT_EQ(getAltChar(kbEnter), 0);
}

TEST(CtrlCode, LettersGiveTheirControlKey) {
    EXPECT_EQ(getCtrlCode('a'), kbCtrlA);
    EXPECT_EQ(getCtrlCode('A'), kbCtrlA);
    EXPECT_EQ(getCtrlCode('y'), kbCtrlY);
    EXPECT_EQ(getCtrlCode('Z'), kbCtrlZ);
    EXPECT_EQ(getCtrlCode('1'), 0);
}

} // namespace
