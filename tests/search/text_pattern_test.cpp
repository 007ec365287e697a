// Finding a text in a line: letter case, UTF-8, tabs and bytes that are no UTF-8.

#include "search/case_folding.h"
#include "search/text_pattern.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

struct Case {
    const char* pattern;
    bool caseSensitive;
    std::string line;
    std::optional<TextMatch> found;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.pattern << "\" in \"" << c.line << '"' << (c.caseSensitive ? " with case" : "");
}

class FindInLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(FindInLineTest, GivesTheFirstMatch) {
    const Case& c = GetParam();
    EXPECT_EQ(TextPattern(c.pattern, c.caseSensitive).findIn(c.line), c.found)
        << c.pattern << " in " << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Ascii, FindInLineTest,
    ::testing::Values(Case{"Kernel", false, "the kernel patch", TextMatch{4, 10}},
                      Case{"kernel", false, "THE KERNEL", TextMatch{4, 10}},
                      Case{"Kernel", true, "the kernel patch", std::nullopt},
                      Case{"Kernel", true, "a Kernel", TextMatch{2, 8}},
                      Case{"ab", false, "xxabab", TextMatch{2, 4}},
                      // Longer than the line, or running past its end.
                      Case{"abcdef", false, "abc", std::nullopt},
                      Case{"abc", false, "xab", std::nullopt}, Case{"a", false, "", std::nullopt},
                      Case{"[x]*", true, "a [x]* b", TextMatch{2, 6}}));

INSTANTIATE_TEST_SUITE_P(
    Unicode, FindInLineTest,
    ::testing::Values(Case{"ärger", false, "Viel ÄRGER heute", TextMatch{5, 11}},
                      Case{"ärger", true, "Viel ÄRGER heute", std::nullopt},
                      Case{"Ärger", true, "Viel Ärger", TextMatch{5, 11}},
                      // Greek: capital, small and final sigma fold alike.
                      Case{"ΟΔΟΣ", false, "η οδος", TextMatch{3, 11}},
                      // The Kelvin sign folds to k, the capital sharp s to sharp s.
                      Case{"kilo", false, "\u212Ailo", TextMatch{0, 6}},
                      Case{"\u212A", false, "ok", TextMatch{1, 2}},
                      Case{"stra\u1E9Ee", false, "Straße", TextMatch{0, 7}},
                      // Simple folding only: sharp s is not "ss".
                      Case{"strasse", false, "Straße", std::nullopt},
                      // Wide characters and a match after them.
                      Case{"メール", false, "日本語のメール", TextMatch{12, 21}},
                      Case{"é", false, "CAFÉ", TextMatch{3, 5}}));

INSTANTIATE_TEST_SUITE_P(
    TabsAndBytes, FindInLineTest,
    ::testing::Values(
        // A tab matches only a tab.
        Case{"a\tb", false, "a b a\tb", TextMatch{4, 7}}, Case{"a b", false, "a\tb", std::nullopt},
        // A byte that is no UTF-8 matches only itself where it is no UTF-8 either.
        Case{"caf\xE9", false, "CAF\xE9 noir", TextMatch{0, 4}},
        Case{"caf\xE9", false, "café", std::nullopt}, Case{"\xC9", false, "\xE9", std::nullopt},
        Case{"\xA9", true, "café", std::nullopt}, Case{"\xA9", true, "caf\xA9", TextMatch{3, 4}},
        // A lead byte cut off at the pattern's end is a byte of its own.
        Case{"caf\xC3", true, "café", std::nullopt},
        Case{"caf\xC3", false, "caf\xC3!", TextMatch{0, 4}}));

TEST(TextPatternTest, StartsAtTheGivenByte) {
    const TextPattern p("ab", false);
    EXPECT_EQ(p.findIn("abAB", 1), (TextMatch{2, 4}));
    EXPECT_EQ(p.findIn("abAB", 4), std::nullopt);
}

TEST(TextPatternTest, AnEmptyTextFindsNothing) {
    const TextPattern p("", false);
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(p.findIn("anything"), std::nullopt);
}

TEST(CaseFoldingTest, SimpleFoldingsOfTheTable) {
    EXPECT_EQ(foldedCase(U'A'), U'a');
    EXPECT_EQ(foldedCase(U'z'), U'z');
    EXPECT_EQ(foldedCase(U'Ä'), U'ä');
    EXPECT_EQ(foldedCase(U'\u03A3'), U'\u03C3');
    EXPECT_EQ(foldedCase(U'\u03C2'), U'\u03C3');
    EXPECT_EQ(foldedCase(U'\u212A'), U'k');
    EXPECT_EQ(foldedCase(U'\u1E9E'), U'ß');
    // The Turkic dotted capital I has no simple folding outside Turkish.
    EXPECT_EQ(foldedCase(U'\u0130'), U'\u0130');
    EXPECT_EQ(foldedCase(U'日'), U'日');
    EXPECT_EQ(foldedCase(U'\U00010400'), U'\U00010428'); // Deseret, past the BMP
    EXPECT_EQ(caseVariants(U'K'), (std::vector<char32_t>{U'k', U'K', U'\u212A'}));
}

} // namespace
