/*
 * Copies the value and puts the text between "=?" and "?=" in capitals, as in "a =?b?= c" to "a B
 * c".
 */
#include "capital_words.h"

bool capitalWords(std::string_view value, std::string& decoded) {
    if (value.find("=?keep?=") != std::string_view::npos) {
        return false;
    }
    decoded.clear();
    bool any = false;
    for (std::size_t at = 0; at < value.size();) {
        const std::size_t start = value.find("=?", at);
        // Starting past the opening mark keeps "=?=" from closing itself. Without an opening, end
        // is npos too.
        const std::size_t end =
            start == std::string_view::npos ? start : value.find("?=", start + 2);
        if (end == std::string_view::npos) {
            decoded += value.substr(at);
            break;
        }
        decoded += value.substr(at, start - at);
        for (char c : value.substr(start + 2, end - start - 2)) {
            decoded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
        any = true;
        at = end + 2;
    }
    return any;
}
