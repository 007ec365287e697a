// libFuzzer target: any pattern against any name. For a pattern in UTF-8 (what the program
// and a user give) wildcardMatch must agree with a table matcher written from the rules over
// the characters as shown ('*' any run of characters, '?' one character, ASCII letters without
// regard to case, ".*" at the end also taking names without a dot); for any pattern it must
// never take long over many stars.

#include "fuzz_check.h"
#include "tv/cell_text.h"
#include "tv/wildcard.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A text as the characters the screen shows, each as its bytes.
std::vector<std::string_view> charactersOf(std::string_view text) {
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto length = static_cast<std::size_t>(shownCharAt(text, i).length);
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

unsigned char upper(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

bool sameCharacter(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) {
            return false;
        }
    }
    return true;
}

// matches[i][j]: the first i characters of the pattern take the first j of the name.
bool tableMatch(std::string_view patternText, std::string_view nameText) {
    const std::vector<std::string_view> pattern = charactersOf(patternText);
    const std::vector<std::string_view> name = charactersOf(nameText);
    std::vector<std::vector<bool>> matches(pattern.size() + 1,
                                           std::vector<bool>(name.size() + 1, false));
    matches[0][0] = true;
    for (std::size_t i = 1; i <= pattern.size(); ++i) {
        const std::string_view p = pattern[i - 1];
        for (std::size_t j = 0; j <= name.size(); ++j) {
            if (p == "*") {
                matches[i][j] = matches[i - 1][j] || (j > 0 && matches[i][j - 1]);
            } else if (j > 0) {
                matches[i][j] =
                    matches[i - 1][j - 1] && (p == "?" || sameCharacter(p, name[j - 1]));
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

// Whether the text is UTF-8 throughout: every byte from 0x80 on belongs to a character
// that the screen shows as one.
bool utf8Pattern(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const ShownChar c = shownCharAt(text, i);
        if (static_cast<unsigned char>(text[i]) >= 0x80 && c.length == 1) {
            return false;
        }
        i += static_cast<std::size_t>(c.length);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string pattern = input.ConsumeRandomLengthString(256);
    const std::string name = input.ConsumeRemainingBytesAsString();
    if (name.size() > 512) {
        return 0;
    }
    const bool matched = wildcardMatch(pattern, name);
    if (utf8Pattern(pattern)) {
        require(matched == expectedMatch(pattern, name), "wildcardMatch agrees with the rules");
    }
    require(isWild(pattern) == (pattern.find_first_of("*?") != std::string::npos),
            "isWild sees '*' and '?'");
    // A name always matches itself as a pattern when it holds no wildcard character.
    if (!isWild(name)) {
        require(wildcardMatch(name, name), "a plain name matches itself");
    }
    return 0;
}
