// libFuzzer target: any text to find against any line, with and without letter case. findIn
// must agree with a matcher written from the rules over the line's units (valid UTF-8 read by
// the framework's own reader, any other byte on its own; characters compared by their simple
// case folding, bytes only with bytes), give matches inside the line, and the vectorised pass
// must offer every place where a match begins.

#include "fuzz_check.h"
#include "search/case_folding.h"
#include "search/text_pattern.h"
#include "tv/platform/utf8.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Unit {
    char32_t code;
    bool raw;
    std::size_t start;
    std::size_t end;
};

std::vector<Unit> unitsOf(std::string_view text) {
    std::vector<Unit> units;
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const int length = Utf8::decode(text.substr(i), code);
        if (length > 0) {
            units.push_back({code, false, i, i + static_cast<std::size_t>(length)});
            i += static_cast<std::size_t>(length);
        } else {
            units.push_back({static_cast<unsigned char>(text[i]), true, i, i + 1});
            ++i;
        }
    }
    return units;
}

bool same(const Unit& pattern, const Unit& text, bool caseSensitive) {
    if (pattern.raw || text.raw) {
        return pattern.raw && text.raw && pattern.code == text.code;
    }
    return caseSensitive ? pattern.code == text.code
                         : foldedCase(pattern.code) == foldedCase(text.code);
}

std::optional<TextMatch> expectedMatch(std::string_view pattern, std::string_view line,
                                       bool caseSensitive) {
    const std::vector<Unit> p = unitsOf(pattern);
    const std::vector<Unit> t = unitsOf(line);
    if (p.empty()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i + p.size() <= t.size(); ++i) {
        bool all = true;
        for (std::size_t k = 0; k < p.size() && all; ++k) {
            all = same(p[k], t[i + k], caseSensitive);
        }
        if (all) {
            return TextMatch{t[i].start, t[i + p.size() - 1].end};
        }
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool caseSensitive = input.ConsumeBool();
    const std::string text = input.ConsumeRandomLengthString(64);
    const std::string line = input.ConsumeRemainingBytesAsString();
    if (line.size() > 2048) {
        return 0;
    }
    const TextPattern pattern(text, caseSensitive);
    const std::optional<TextMatch> found = pattern.findIn(line);
    require(found == expectedMatch(text, line, caseSensitive), "findIn agrees with the rules");
    if (!found) {
        return 0;
    }
    require(found->start < found->end && found->end <= line.size(), "a match lies in the line");
    // Every match start, found one after another from each unit, is a candidate.
    std::set<const char*> candidates;
    const char* end = line.data() + line.size();
    for (const char* at = pattern.starts().next(line.data(), end); at < end;
         at = pattern.starts().next(at + 1, end)) {
        candidates.insert(at);
    }
    for (const Unit& unit : unitsOf(line)) {
        if (auto m = pattern.findIn(line, unit.start); m && m->start == unit.start) {
            require(candidates.count(line.data() + unit.start) == 1,
                    "the vectorised pass offers every match");
        }
    }
    return 0;
}
