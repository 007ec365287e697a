// libFuzzer target: any pattern against any name. wildcardMatch must agree with a plain
// table-driven matcher written from the rules ('*' any run, '?' one character, letters
// without regard to case, ".*" at the end also taking names without a dot), and never take
// long over a pattern of many stars.

#include "fuzz_check.h"
#include "tv/wildcard.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

unsigned char upper(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

// matches[i][j]: the first i characters of the pattern take the first j of the name.
bool tableMatch(std::string_view pattern, std::string_view name) {
    std::vector<std::vector<bool>> matches(pattern.size() + 1,
                                           std::vector<bool>(name.size() + 1, false));
    matches[0][0] = true;
    for (std::size_t i = 1; i <= pattern.size(); ++i) {
        const char p = pattern[i - 1];
        for (std::size_t j = 0; j <= name.size(); ++j) {
            if (p == '*') {
                matches[i][j] = matches[i - 1][j] || (j > 0 && matches[i][j - 1]);
            } else if (j > 0) {
                matches[i][j] =
                    matches[i - 1][j - 1] && (p == '?' || upper(p) == upper(name[j - 1]));
            }
        }
    }
    return matches[pattern.size()][name.size()];
}

bool expectedMatch(std::string_view pattern, std::string_view name) {
    if (tableMatch(pattern, name)) {
        return true;
    }
    const bool anyExtension = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*";
    return anyExtension && name.find('.') == std::string_view::npos &&
           tableMatch(pattern.substr(0, pattern.size() - 2), name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string pattern = input.ConsumeRandomLengthString(256);
    const std::string name = input.ConsumeRemainingBytesAsString();
    if (name.size() > 512) {
        return 0;
    }
    require(wildcardMatch(pattern, name) == expectedMatch(pattern, name),
            "wildcardMatch agrees with the rules");
    require(isWild(pattern) == (pattern.find_first_of("*?") != std::string::npos),
            "isWild sees '*' and '?'");
    // A name always matches itself as a pattern when it holds no wildcard character.
    if (!isWild(name)) {
        require(wildcardMatch(name, name), "a plain name matches itself");
    }
    return 0;
}
