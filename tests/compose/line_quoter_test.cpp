#include "compose/line_quoter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace {

struct QuoteCase {
    const char* name;
    std::string line;
    std::string quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* os) {
    *os << c.name;
}

class LineQuoterTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(LineQuoterTest, QuotesAtSeventyTwoCells) {
    std::ostringstream out;
    writeQuotedLine(out, GetParam().line);
    EXPECT_EQ(out.str(), GetParam().quoted);
}

std::string times(int n, const std::string& piece) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

const std::string a72 = std::string(72, 'a');
const std::string e = "\xC3\xA9";             // é, one cell
const std::string wide = "\xE4\xB8\xAD";      // 中, two cells
const std::string zeroWidth = "\xE2\x80\x8B"; // shown as the glyphs of its three bytes

INSTANTIATE_TEST_SUITE_P(
    Cases, LineQuoterTest,
    ::testing::Values(
        QuoteCase{"Empty", "", "> \n"}, QuoteCase{"OnlyBlanks", "   \t ", "> \n"},
        QuoteCase{"Words", "Hello there, world", "> Hello there, world\n"},
        // A word longer than a line: the line before it is written first (here empty), then
        // the word is cut hard after 72 characters.
        QuoteCase{"HundredCharacterWord", std::string(100, 'w'),
                  "> \n> " + std::string(72, 'w') + "\n> " + std::string(28, 'w') + "\n"},
        QuoteCase{"SeventyOneCharacterWord", std::string(71, 'a'),
                  "> " + std::string(71, 'a') + "\n"},
        // Reaching 72 writes the line at once; the end of the body line writes the empty rest.
        QuoteCase{"SeventyTwoCharacterWord", a72, "> \n> " + a72 + "\n> \n"},
        // A word is wrapped when it would reach column 72, not only when it would pass it.
        QuoteCase{"WordEndingAtColumnSeventyTwoWraps", std::string(66, 'a') + " bcdef",
                  "> " + std::string(66, 'a') + "\n> bcdef\n"},
        QuoteCase{"WordEndingAtColumnSeventyOneStays", std::string(66, 'a') + " bcde",
                  "> " + std::string(66, 'a') + " bcde\n"},
        QuoteCase{"IndentationKeptOnWrappedLines", "    " + times(14, "abcd ") + "abcd",
                  ">     " + times(12, "abcd ") + "abcd\n>     abcd abcd\n"},
        QuoteCase{"IndentationLostAfterAHardCut", "    " + std::string(80, 'x') + " end",
                  "> \n>     " + std::string(68, 'x') + "\n> " + std::string(12, 'x') + " end\n"},
        QuoteCase{"LeadingTabIsOneBlank", "\tTabbed\tinside", ">  Tabbed\tinside\n"},
        QuoteCase{"TabsAndBlanksMixedInFront", " \t \tx", ">     x\n"},
        QuoteCase{"TrailingBlanksLeftOut", "text \t  ", "> text\n"},
        QuoteCase{"BlanksInsideKept", "a  b\t\tc", "> a  b\t\tc\n"},
        // A full line of leading blanks is written as it is; the rest indents the text.
        QuoteCase{"EightyLeadingBlanks", std::string(80, ' ') + "word",
                  "> " + std::string(72, ' ') + "\n> " + std::string(8, ' ') + "word\n"},
        QuoteCase{"SeventyTwoBlanksAlone", std::string(72, ' '),
                  "> " + std::string(72, ' ') + "\n> \n"},
        QuoteCase{"AlreadyQuoted", "> earlier text", "> > earlier text\n"},
        // Widths count cells, and a cut never falls inside a character.
        QuoteCase{"HundredAccentedLetters", times(100, e),
                  "> \n> " + times(72, e) + "\n> " + times(28, e) + "\n"},
        QuoteCase{"AccentedWordsWrapLikeAscii", times(66, e) + " " + times(5, e),
                  "> " + times(66, e) + "\n> " + times(5, e) + "\n"},
        QuoteCase{"WideCharactersTwoCellsEach", times(40, wide),
                  "> \n> " + times(36, wide) + "\n> " + times(4, wide) + "\n"},
        QuoteCase{"AWideCharacterThatWouldStickOutGoesToTheNextLine", "a" + times(40, wide),
                  "> \n> a" + times(35, wide) + "\n> " + times(5, wide) + "\n"},
        QuoteCase{"WideWordsWrap", times(30, wide) + " " + times(6, wide),
                  "> " + times(30, wide) + "\n> " + times(6, wide) + "\n"},
        QuoteCase{"ANonPrintableCharacterStaysWhole", std::string(71, 'a') + zeroWidth + "b",
                  "> \n> " + std::string(71, 'a') + "\n> " + zeroWidth + "b\n"},
        // A carriage return inside a line is one cell; at the wrap point it is trimmed off
        // like a blank.
        QuoteCase{"CarriageReturnAtTheWrapPoint", std::string(71, 'a') + "\r next",
                  "> \n> " + std::string(71, 'a') + "\n>  next\n"},
        QuoteCase{"CarriageReturnEndingAFullLine", std::string(71, 'a') + "\r",
                  "> \n> " + std::string(71, 'a') + "\n> \n"},
        QuoteCase{"BytesThatAreNoUtf8AreOneCellEach", std::string(100, '\xE9'),
                  "> \n> " + std::string(72, '\xE9') + "\n> " + std::string(28, '\xE9') + "\n"}),
    [](const ::testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

} // namespace
