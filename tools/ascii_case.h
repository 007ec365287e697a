#pragma once

#include <cstddef>
#include <string_view>

// True when text is lowerCase with any of its letters A-Z in capitals; other bytes compare as
// they are, whatever the locale. Field names and file extensions compare this way.
inline bool equalsIgnoringAsciiCase(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerCase[i])
            return false;
    }
    return true;
}
