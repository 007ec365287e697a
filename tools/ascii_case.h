#pragma once

#include "base/text_helpers.h"

#include <cstddef>
#include <string_view>

// True when text is lowerCase with any of its letters A-Z in capitals; other bytes compare as
// they are, whatever the locale. Field names and file extensions compare this way.
inline bool equalsIgnoringAsciiCase(std::string_view text, std::string_view lowerCase) {
    return text.size() == lowerCase.size() && hasPrefixIgnoringCase(text, lowerCase);
}
