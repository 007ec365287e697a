#include "tv/wildcard.h"

#include "tv/cell_text.h"

#include <cstddef>

namespace {

bool sameLetter(char a, char b) {
    return foldCase(static_cast<unsigned char>(a)) == foldCase(static_cast<unsigned char>(b));
}

// The bytes of the character of name that starts at n, as the screen shows it.
std::size_t charLength(std::string_view name, std::size_t n) {
    return static_cast<std::size_t>(shownCharAt(name, n).length);
}

// Greedy matching with one back-track point: linear in practice, never recursive, so a
// pattern of many stars cannot blow the stack. '?' and '*' take whole characters.
bool globMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += charLength(name, n);
        } else if (p < pattern.size() && pattern[p] != '*' && sameLetter(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            resumeAt += charLength(name, resumeAt);
            n = resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

unsigned char foldCase(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    if (globMatch(pattern, name)) {
        return true;
    }
    // On DOS a name without extension still had an empty one, which ".*" took.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos) {
        return globMatch(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

bool isWild(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}
