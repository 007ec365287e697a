// The vectorised pass that finds where a match may begin: it never misses one.

#include "search/text_pattern.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::size_t> candidates(const TextPattern& p, const std::string& text) {
    std::vector<std::size_t> out;
    const char* end = text.data() + text.size();
    for (const char* at = p.starts().next(text.data(), end); at < end;
         at = p.starts().next(at + 1, end)) {
        out.push_back(static_cast<std::size_t>(at - text.data()));
    }
    return out;
}

// Every match start, found one by one in the line.
std::vector<std::size_t> matchStarts(const TextPattern& p, const std::string& text) {
    std::vector<std::size_t> out;
    for (std::size_t from = 0;;) {
        auto m = p.findIn(text, from);
        if (!m) {
            return out;
        }
        out.push_back(m->start);
        from = m->start + 1;
        // Go on from the next unit boundary.
        while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) {
            ++from;
        }
    }
}

struct Case {
    const char* pattern;
    bool caseSensitive;
    const char* piece;
};

TEST(StartFilterTest, EveryMatchIsACandidateWhereverItLies) {
    for (const Case& c :
         {Case{"kernel", false, "KeRnEl"}, Case{"kernel", true, "kernel"},
          Case{"k", false, "\u212A"}, Case{"kilo", false, "\u212Ailo"},
          Case{"ärger", false, "ÄRGER"}, Case{"x", true, "x"}, Case{"οδος", false, "ΟΔΟΣ"},
          Case{"a\tb", false, "A\tB"}, Case{"caf\xE9", false, "CAF\xE9"}}) {
        const TextPattern p(c.pattern, c.caseSensitive);
        // The match at every place of texts of every length up to past two vector steps, and
        // twice in one text.
        for (std::size_t before = 0; before < 40; ++before) {
            const std::string text = std::string(before, '.') + c.piece + "..." + c.piece;
            const std::vector<std::size_t> all = candidates(p, text);
            const std::set<std::size_t> found(all.begin(), all.end());
            const std::vector<std::size_t> starts = matchStarts(p, text);
            ASSERT_EQ(starts.size(), 2u) << c.pattern << " " << before;
            for (std::size_t s : starts) {
                EXPECT_TRUE(found.count(s)) << c.pattern << " at " << s;
            }
        }
    }
}

TEST(StartFilterTest, OnlyPositionsWhereTheTestedPlacesHoldTheirBytesAreCandidates) {
    const std::string text(4096, 'a');
    EXPECT_TRUE(candidates(TextPattern("kq", false), text + "k").size() == 0);
    EXPECT_EQ(candidates(TextPattern("zz", true), text).size(), 0u);
    // One unit: each of its spellings is a candidate.
    EXPECT_EQ(candidates(TextPattern("a", false), "xAxa"), (std::vector<std::size_t>{1, 3}));
    // The two places of rarest bytes are tested: of "abc" the b and the c, so that "xbc"
    // is a candidate and "axc" is none.
    EXPECT_EQ(candidates(TextPattern("abc", true), "xbc abc axc"),
              (std::vector<std::size_t>{0, 4}));
    // Without letter case each place takes both letters.
    EXPECT_EQ(candidates(TextPattern("abc", false), "aBC xbC abx"),
              (std::vector<std::size_t>{0, 4}));
    // A first unit whose spellings differ in length (k, K and the Kelvin sign): each spelling
    // and the next unit's first bytes.
    EXPECT_EQ(candidates(TextPattern("ki", false), "ka Ki \u212Ai kx"),
              (std::vector<std::size_t>{3, 6}));
}

} // namespace
