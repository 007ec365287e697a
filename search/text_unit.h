#pragma once

#include "mime/printable_text.h"

#include <cstddef>
#include <string_view>

// What a text is compared by, one unit at a time: a valid UTF-8 character, or a byte that
// begins none (which stands only for itself). Inline: a search reads every unit of the lines
// it looks at.
struct TextUnit {
    char32_t code = 0; // the character, or the byte's value
    bool raw = false;  // a byte that begins no valid UTF-8 sequence
    int length = 1;    // bytes taken

    bool operator==(const TextUnit& other) const { return code == other.code && raw == other.raw; }

    // The unit at byte `at` of text, which must lie inside it.
    static TextUnit at(std::string_view text, std::size_t at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            return {byte, false, 1};
        }
        char32_t code = 0;
        const int length = PrintableText::sequenceAt(text.substr(at), code);
        if (length == 0) {
            return {byte, true, 1};
        }
        return {code, false, length};
    }
};
