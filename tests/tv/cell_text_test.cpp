/*
 * Checks how a byte string is laid out on screen cells. One table drives shownCharAt, which reads
 * the character at a byte offset and gives its code point, its bytes and its cells. The later
 * tests measure, cut, pad, step back through and convert whole strings by the same rule: a
 * printable UTF-8 character stays whole in one or two cells, and a byte outside such a character
 * takes one cell as its code page 437 glyph.
 */
#include "tv/cell_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The text is a std::string, not a char pointer, so that the "nul" case can hold a zero byte.
// length counts the bytes read and width the cells covered: "日" has 3 and 2.
struct ShownCase {
    const char* name;
    std::string text;
    char32_t ch;
    int length;
    int width;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the report
// would dump the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const ShownCase& c) {
    return out << c.name;
}

class ShownCharAt : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownCharAt, GivesTheCharacterItsBytesAndCells) {
    const ShownCase& c = GetParam();
    ShownChar shown = shownCharAt(c.text, 0);
    EXPECT_EQ(shown.ch, c.ch);
    EXPECT_EQ(shown.length, c.length);
    EXPECT_EQ(shown.width, c.width);
}

// The lambda turns each case's name into a test name, so names must be unique and hold only
// letters, digits and underscores. The "lead_byte_before_ascii" literal is split because a hex
// escape takes in every hex digit after it, and "A" is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownCharAt,
    testing::Values(
        ShownCase{"ascii", "A", U'A', 1, 1}, ShownCase{"latin_letter", "\xC3\xA9x", U'é', 2, 1},
        ShownCase{"cjk_is_wide", "\xE6\x97\xA5", U'日', 3, 2},
        ShownCase{"ideographic_space_is_wide", "\xE3\x80\x80", U'\u3000', 3, 2},
        ShownCase{"fullwidth_letter_is_wide", "\xEF\xBC\xA1", U'Ａ', 3, 2},
        ShownCase{"emoji_is_wide", "\xF0\x9F\x98\x80", U'\U0001F600', 4, 2},
        ShownCase{"replacement_character", "\xEF\xBF\xBD", U'\uFFFD', 3, 1},
        // Bytes that are no printable UTF-8 character: their code page 437 glyphs, one by one.
        ShownCase{"lone_lead_byte", "\xC3", U'├', 1, 1},
        ShownCase{"lead_byte_before_ascii",
                  "\xC3"
                  "A",
                  U'├', 1, 1},
        ShownCase{"lone_continuation_byte", "\xA9", U'⌐', 1, 1},
        ShownCase{"cut_sequence", "\xE6\x97", U'µ', 1, 1},
        ShownCase{"escape", "\x1B[2J", U'←', 1, 1}, ShownCase{"tab", "\t", U'○', 1, 1},
        ShownCase{"nul", std::string(1, '\0'), U' ', 1, 1}, ShownCase{"delete", "\x7F", U'⌂', 1, 1},
        ShownCase{"c1_control", "\xC2\x85", U'┬', 1, 1},
        ShownCase{"right_to_left_override", "\xE2\x80\xAE", U'Γ', 1, 1},
        ShownCase{"zero_width_space", "\xE2\x80\x8B", U'Γ', 1, 1},
        ShownCase{"byte_order_mark", "\xEF\xBB\xBF", U'∩', 1, 1},
        ShownCase{"combining_accent", "\xCC\x81", U'╠', 1, 1},
        ShownCase{"unassigned", "\xCD\xB8", U'═', 1, 1},
        ShownCase{"overlong_slash", "\xC0\xAF", U'└', 1, 1},
        ShownCase{"surrogate", "\xED\xA0\x80", U'φ', 1, 1},
        ShownCase{"past_unicode", "\xF4\x90\x80\x80", U'⌠', 1, 1}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

// "日" fills bytes 1 to 3, so offset 4 is the lone lead byte at the very end, with nothing after it
// to complete a character.
TEST(ShownCharAt, ReadsFromTheGivenByte) {
    const std::string text = "a\xE6\x97\xA5\xC3";
    ShownChar wide = shownCharAt(text, 1);
    EXPECT_EQ(wide.ch, U'日');
    EXPECT_EQ(wide.length, 3);
    ShownChar lone = shownCharAt(text, 4);
    EXPECT_EQ(lone.ch, U'├');
    EXPECT_EQ(lone.length, 1);
}

TEST(CellWidth, CountsCellsNotBytes) {
    EXPECT_EQ(cellWidth(""), 0);
    EXPECT_EQ(cellWidth("Hello"), 5);
    EXPECT_EQ(cellWidth("ünïcødé.ELM"), 11);
    EXPECT_EQ(cellWidth("日本語.ELM"), 10);
    EXPECT_EQ(cellWidth("a\xC3"), 2);
    // The override is valid UTF-8 but not printable, so its three bytes take a cell each, and the
    // "x" makes four.
    EXPECT_EQ(cellWidth("\xE2\x80\xAEx"), 4);
    EXPECT_EQ(cellWidth("\x1B[0m"), 4);
    // The tildes that mark a hot letter elsewhere are plain characters here and count as cells.
    EXPECT_EQ(cellWidth("~F~ile"), 6);
}

TEST(TabbedCellWidth, CountsEachTabToTheNextStopOfEight) {
    EXPECT_EQ(tabbedCellWidth(""), 0);
    EXPECT_EQ(tabbedCellWidth("\t"), 8);
    EXPECT_EQ(tabbedCellWidth("a\t"), 8);
    EXPECT_EQ(tabbedCellWidth("1234567\t"), 8);
    // A tab that already stands on a stop goes on to the next one: from cell 8 to 16, not zero
    // cells.
    EXPECT_EQ(tabbedCellWidth("12345678\t"), 16);
    EXPECT_EQ(tabbedCellWidth("\t\tx"), 17);
    // Cells, not bytes, before the tab: "ü" is two bytes in one cell, "日" one character in two.
    EXPECT_EQ(tabbedCellWidth("ü\tx"), 9);
    EXPECT_EQ(tabbedCellWidth("日日日\tx"), 9);
    EXPECT_EQ(tabbedCellWidth("日日日日\tx"), 17);
    EXPECT_EQ(tabbedCellWidth("No tab"), 6);
}

TEST(BytesFittingCells, NeverSplitsACharacter) {
    EXPECT_EQ(bytesFittingCells("abcdef", 3), 3u);
    EXPECT_EQ(bytesFittingCells("abc", 10), 3u);
    EXPECT_EQ(bytesFittingCells("abc", 0), 0u);
    EXPECT_EQ(bytesFittingCells("abc", -1), 0u);
    EXPECT_EQ(bytesFittingCells("日本語", 6), 9u);
    EXPECT_EQ(bytesFittingCells("日本語", 5), 6u); // the third needs two cells
    EXPECT_EQ(bytesFittingCells("ab日", 3), 2u);
    EXPECT_EQ(bytesFittingCells("\xC3\xA9x", 1), 2u);
    // Only printable characters are kept whole: here the cut falls after two of the sequence's
    // three bytes.
    EXPECT_EQ(bytesFittingCells("\xE2\x80\xAEx", 2), 2u); // shown byte by byte
}

TEST(FitToCells, CutsAndPadsToExactlyTheCells) {
    EXPECT_EQ(fitToCells("abcdef", 3), "abc");
    EXPECT_EQ(fitToCells("abc", 5), "abc  ");
    // "日" needs two cells and only one is left after "ab", so a blank fills it and the width is
    // still exactly 3.
    EXPECT_EQ(fitToCells("ab日", 3), "ab ");
    EXPECT_EQ(fitToCells("日本", 3), "日 ");
    EXPECT_EQ(fitToCells("Zürich", 4), "Züri");
    EXPECT_EQ(fitToCells("", 2), "  ");
    EXPECT_EQ(fitToCells("x", 0), "");
}

// The offset given is the end of a character, and the result is the byte where that character
// starts. "a日" is four bytes long, so 4 leads to 1, and 1 leads to 0.
TEST(PreviousCharStart, StepsBackOverWholeCharacters) {
    EXPECT_EQ(previousCharStart("a日", 4), 1u);
    EXPECT_EQ(previousCharStart("a日", 1), 0u);
    EXPECT_EQ(previousCharStart("é", 2), 0u);
    EXPECT_EQ(previousCharStart("\xF0\x9F\x98\x80", 4), 0u);
    EXPECT_EQ(previousCharStart("\xE6\x97", 2), 1u);          // a cut sequence: lone bytes
    EXPECT_EQ(previousCharStart("\xC3\xA9\xA9", 3), 2u);      // é and a lone continuation
    EXPECT_EQ(previousCharStart("\xE2\x80\xAE", 3), 2u);      // not printable: lone bytes
    EXPECT_EQ(previousCharStart("x\xA9\xA9\xA9\xA9", 5), 4u); // no lead byte within reach
}

TEST(ShownText, GivesWhatTheScreenShows) {
    EXPECT_EQ(shownText("caf\xC3\xA9 \xC3 \x1B[31m"), "café ├ ←[31m");
    // The literal is split so that "abc", all hex digits, does not run into the last escape. E2,
    // 80 and AE become Γ, Ç and «.
    EXPECT_EQ(shownText("\xE2\x80\xAE"
                        "abc"),
              "ΓÇ«abc");
    EXPECT_EQ(shownText("日本"), "日本");
}

} // namespace
