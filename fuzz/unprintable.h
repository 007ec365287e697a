#pragma once

// Controls, format characters (bidirectional ones among them), zero-width and combining
// characters, surrogates: what must never reach the terminal as it is.
inline bool unprintable(char32_t c) {
    auto within = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    return c < 0x20 || within(0x7F, 0x9F) || c == 0xAD || within(0x0300, 0x036F) || c == 0x061C ||
           c == 0x180E || within(0x200B, 0x200F) || within(0x2028, 0x202E) ||
           within(0x2060, 0x206F) || within(0x20D0, 0x20FF) || within(0xD800, 0xDFFF) ||
           within(0xFE00, 0xFE0F) || within(0xFE20, 0xFE2F) || c == 0xFEFF ||
           within(0xFFF9, 0xFFFB) || within(0xE0000, 0xE0FFF) || c > 0x10FFFF;
}
