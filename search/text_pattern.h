#pragma once

#include "search/start_filter.h"
#include "search/text_unit.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// Where a text was found in a line: bytes [start, end).
struct TextMatch {
    std::size_t start = 0;
    std::size_t end = 0;

    bool operator==(const TextMatch&) const = default;
};

// A text to find, compared unit by unit (search/text_unit.h): without letter case, every character
// by its simple case folding (search/case_folding.h), the same in every locale; with letter
// case, exactly. Either way a tab matches only a tab and a byte that is no valid UTF-8 matches
// only that byte where it is no valid UTF-8 either. A match lies within one line.
class TextPattern {
public:
    TextPattern(std::string_view text, bool caseSensitive);

    bool empty() const { return units_.empty(); }
    bool caseSensitive() const { return !fold_; }

    // The first match in line that begins at or after byte `from`, which must begin a unit of
    // the line (0, or the end of an earlier match).
    std::optional<TextMatch> findIn(std::string_view line, std::size_t from = 0) const;
    // Where a match may begin in a long text, for a search that looks at lines only there.
    const StartFilter& starts() const { return starts_; }

private:
    // Whether the pattern matches the line from byte at, which begins a unit; end is set to
    // the byte after the match.
    bool matchesAt(std::string_view line, std::size_t at, std::size_t& end) const;
    bool sameUnit(const TextUnit& pattern, const TextUnit& text) const;
    StartFilter makeStarts() const;

    std::vector<TextUnit> units_; // folded when letter case does not count
    bool fold_;
    bool firstBytes_[256] = {};
    StartFilter starts_;
};
