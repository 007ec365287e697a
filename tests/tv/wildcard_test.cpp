/*
 * Runs wildcardMatch over a table of patterns and names, then over one very long input, and checks
 * which characters make isWild true. The table fixes three things: letter case is ignored for
 * ASCII, a question mark takes one shown character however many bytes it has, and a final dot-star
 * also accepts a name without an extension.
 */
#include "tv/wildcard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct MatchCase {
    const char* pattern;
    std::string name;
    bool matches;
};

// GoogleTest finds this through the type's namespace when it reports a failing case. The name goes
// through PrintToString because some names hold control or non-UTF-8 bytes.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << '"' << c.pattern << "\" " << (c.matches ? "matches " : "does not match ")
        << ::testing::PrintToString(c.name);
}

class WildcardMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WildcardMatchTest, MatchesAsDosDid) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WildcardMatchTest,
    ::testing::Values(MatchCase{"*.ELM", "inbox.elm", true}, MatchCase{"*.ELM", "INBOX.ELM", true},
                      MatchCase{"*.elm", "Inbox.Elm", true},
                      MatchCase{"*.ELM", "inbox.elmx", false},
                      MatchCase{"*.ELM", "inbox.txt", false}, MatchCase{"*.ELM", "elm", false},
                      MatchCase{"*.ELM", "old.inbox.elm", true}, MatchCase{"*.*", "README", true},
                      MatchCase{"*.*", "a.b.c", true}, MatchCase{"*.TXT", "README", false},
                      MatchCase{"?.txt", "a.txt", true}, MatchCase{"?.txt", "ab.txt", false},
                      MatchCase{"?.txt", ".txt", false}, MatchCase{"*", "", true},
                      MatchCase{"", "a", false}, MatchCase{"a*b*c", "aXXbYYc", true},
                      MatchCase{"a*b*c", "aXXbYY", false}, MatchCase{"****x", "abcx", true},
                      MatchCase{"*.ELM",
                                "in\xE4\x01"
                                "box.ELM",
                                true},
                      MatchCase{"\xE4*", "\xC4x", false}, MatchCase{"IN?OX.*", "inbox", true},
                      // '?' is one character as shown, UTF-8 or a lone byte.
                      MatchCase{"?.ELM", "日.ELM", true}, MatchCase{"??.ELM", "日.ELM", false},
                      MatchCase{"?ber.txt", "über.txt", true},
                      MatchCase{"??ber.txt",
                                "\xFC\xC3"
                                "ber.txt",
                                true},
                      MatchCase{"*本*", "日本語.ELM", true}, MatchCase{"*?.ELM", "日.ELM", true},
                      MatchCase{"*\xA9", "\xC3\xA9", false}));

// 200 stars over 5000 letters would keep a matcher that tries every split busy practically
// forever. The failing match is the harder one, as no early success can end the search.
TEST(WildcardTest, ManyStarsOnALongNameStillAnswer) {
    const std::string pattern(200, '*');
    const std::string name(5000, 'a');
    EXPECT_TRUE(wildcardMatch(pattern + "b", name + "b"));
    EXPECT_FALSE(wildcardMatch(pattern + "b", name));
}

TEST(WildcardTest, WildMeansStarOrQuestionMark) {
    EXPECT_TRUE(isWild("*.ELM"));
    EXPECT_TRUE(isWild("a?c"));
    EXPECT_FALSE(isWild("inbox.elm"));
    EXPECT_FALSE(isWild(""));
}

} // namespace
