/*
 * Checks which letter a title marks between tildes and when a key event picks it. Alt with the
 * letter counts even in the focused phase, whereas the plain letter counts only in the
 * post-process phase, once the focused control has had the key, so that typing is not mistaken for
 * a shortcut.
 */
#include "tv/hot_letter.h"

#include "control_harness.h"
#include "tv/keys.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct LetterCase {
    const char* title;
    char letter;
};

// PrintToString writes the zero letter as an escape, where streaming the char would put a raw zero
// byte into the output.
void PrintTo(const LetterCase& c, std::ostream* os) {
    *os << "hotLetter(\"" << c.title << "\") = " << ::testing::PrintToString(c.letter);
}

class HotLetterTest : public ::testing::TestWithParam<LetterCase> {};

TEST_P(HotLetterTest, IsTheMarkedLetterInUpperCase) {
    EXPECT_EQ(hotLetter(GetParam().title), GetParam().letter);
}

// A title without a mark, or with a lone tilde at its end, gives zero; a digit has no upper case
// and stays as it is.
INSTANTIATE_TEST_SUITE_P(Titles, HotLetterTest,
                         ::testing::Values(LetterCase{"~O~pen", 'O'}, LetterCase{"O~k~", 'K'},
                                           LetterCase{"~f~iles", 'F'}, LetterCase{"Cancel", '\0'},
                                           LetterCase{"", '\0'}, LetterCase{"End~", '\0'},
                                           LetterCase{"~1~ line", '1'}));

TEST(PicksHotLetterTest, AltAndTheLetterPicksInAnyPhase) {
    ScriptedRoot root;
    root.phase = Phase::focused;
    EXPECT_TRUE(picksHotLetter(ScriptedRoot::keyEvent(getAltCode('R')), 'R', &root));
    EXPECT_FALSE(picksHotLetter(ScriptedRoot::keyEvent(getAltCode('S')), 'R', &root));
}

TEST(PicksHotLetterTest, ThePlainLetterPicksOnlyAfterTheFocusedControl) {
    ScriptedRoot root;
    root.phase = Phase::postProcess;
    EXPECT_TRUE(picksHotLetter(ScriptedRoot::keyEvent('r'), 'R', &root));
    EXPECT_TRUE(picksHotLetter(ScriptedRoot::keyEvent('R'), 'R', &root));
    EXPECT_FALSE(picksHotLetter(ScriptedRoot::keyEvent('s'), 'R', &root));
    root.phase = Phase::preProcess;
    EXPECT_FALSE(picksHotLetter(ScriptedRoot::keyEvent('r'), 'R', &root));
    root.phase = Phase::focused;
    EXPECT_FALSE(picksHotLetter(ScriptedRoot::keyEvent('r'), 'R', &root));
    // Without an owner there is no phase to ask for, so a plain letter is refused.
    EXPECT_FALSE(picksHotLetter(ScriptedRoot::keyEvent('r'), 'R', nullptr));
}

TEST(PicksHotLetterTest, NoLetterOrNoKeyPicksNothing) {
    ScriptedRoot root;
    root.phase = Phase::postProcess;
    // Zero means that the title has no letter, so it must not match a key, not even one with Alt.
    EXPECT_FALSE(picksHotLetter(ScriptedRoot::keyEvent(getAltCode('A')), '\0', &root));
    // The phase and letter would accept a key here, so the event's type alone decides.
    TEvent click = ScriptedRoot::mouseEvent(evMouseDown, {0, 0});
    EXPECT_FALSE(picksHotLetter(click, 'A', &root));
}

} // namespace
