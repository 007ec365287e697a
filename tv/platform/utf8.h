#pragma once

#include <string>
#include <string_view>

// UTF-8, read strictly: overlong forms, surrogates and code points past U+10FFFF are no
// valid sequences.
class Utf8 {
public:
    // What starts at the front of bytes: the length of a valid sequence (1-4, its code point
    // in `code`), 0 when the first byte starts none, or -1 when the bytes end in the middle of
    // a sequence that could still turn out valid.
    static int decode(std::string_view bytes, char32_t& code);
    // A byte that only continues a sequence (10xxxxxx).
    static bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
    static void append(std::string& out, char32_t code);
    static std::string encode(char32_t code);
};
