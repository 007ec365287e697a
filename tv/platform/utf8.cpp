/*
 * Converts both ways between bytes and code points and keeps nothing from one call to the next. A
 * reader walks a buffer by the length decode returns, and on -1 keeps the rest until more bytes
 * have come.
 */
#include "tv/platform/utf8.h"

int Utf8::decode(std::string_view bytes, char32_t& code) {
    if (bytes.empty())
        return 0;
    auto first = static_cast<unsigned char>(bytes[0]);
    if (first < 0x80) {
        code = first;
        return 1;
    }
    int length = 0;
    char32_t value = 0;
    // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so these
    // ranges leave them out.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        value = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        value = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        value = first & 0x07;
    } else {
        return 0;
    }
    // E2 82 AC starts with value 2, becomes 0x82 after the second byte and 0x20AC after the third.
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= bytes.size())
            return -1;
        auto next = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        if (!isContinuation(next))
            return 0;
        value = (value << 6) | (next & 0x3F);
        // The second byte already tells an overlong form, a surrogate or a value too large.
        if (i == 1 && ((length == 3 && (value < 0x20 || (value >= 0x360 && value < 0x380))) ||
                       (length == 4 && (value < 0x10 || value > 0x10F))))
            return 0;
    }
    // Written on success only; after 0 or -1 the caller's code is unchanged.
    code = value;
    return length;
}

// Takes the shortest form for the value: 0xE9 needs two bytes and gives C3 A9.
void Utf8::append(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Utf8::encode(char32_t code) {
    std::string out;
    append(out, code);
    return out;
}
