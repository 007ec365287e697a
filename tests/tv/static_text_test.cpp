/*
 * Checks how static text is wrapped, centred and padded with blanks, by drawing it in a small view
 * and comparing the rows.
 */
#include "tv/static_text.h"

#include "control_harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(StaticTextTest, WrapsAtBlanksAndCentresLinesMarkedWithThree) {
    ScriptedRoot root;
    // The literal is split after \x03 because the c and e of the next word are hex digits and
    // would be read as part of the escape.
    auto* text = root.insert(std::make_unique<TStaticText>(TRect(0, 0, 12, 5),
                                                           "The quick brown fox jumps\n\x03"
                                                           "centre"));
    EXPECT_EQ(rowOf(*text, 0), "The quick   ");
    EXPECT_EQ(rowOf(*text, 1), "brown fox   ");
    EXPECT_EQ(rowOf(*text, 2), "jumps       ");
    EXPECT_EQ(rowOf(*text, 3), "   centre   ");
    EXPECT_EQ(rowOf(*text, 4), std::string(12, ' '));
    EXPECT_EQ(text->cellAt(0, 0)->attr, 0x06);
}

TEST(StaticTextTest, AWordLongerThanTheLineIsCut) {
    ScriptedRoot root;
    auto* text = root.insert(std::make_unique<TStaticText>(TRect(0, 0, 6, 3), "abcdefghij kl"));
    EXPECT_EQ(rowOf(*text, 0), "abcdef");
    EXPECT_EQ(rowOf(*text, 1), "ghij  ");
    EXPECT_EQ(rowOf(*text, 2), "kl    ");
}

TEST(StaticTextTest, ACentredParagraphStaysCentredWhenItWraps) {
    ScriptedRoot root;
    auto* text =
        root.insert(std::make_unique<TStaticText>(TRect(0, 0, 10, 2), "\x03one two three"));
    // The mark at the start holds for both rows. An odd blank goes to the right: 10 - 7 = 3 is
    // split into 1 and 2.
    EXPECT_EQ(rowOf(*text, 0), " one two  ");
    EXPECT_EQ(rowOf(*text, 1), "  three   ");
}

TEST(StaticTextTest, ACharacterWiderThanTheLineIsCutToABlankAndTheTextGoesOn) {
    ScriptedRoot root;
    // 日 takes two cells; the line has one.
    auto* text = root.insert(std::make_unique<TStaticText>(TRect(0, 0, 1, 3), "\xE6\x97\xA5z"));
    // The character uses up its row and is passed over; otherwise z would never be reached.
    EXPECT_EQ(textOf(*text, 0), " ");
    EXPECT_EQ(textOf(*text, 1), "z");
    EXPECT_EQ(textOf(*text, 2), " ");
}

} // namespace
