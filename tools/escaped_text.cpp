/*
 * Turns arbitrary bytes into printable text in two ways that share the \xHH form: one goes byte by
 * byte and leaves only ASCII, the other goes by UTF-8 sequences and keeps or escapes each as a
 * whole.
 */
#include "tools/escaped_text.h"

#include "mime/printable_text.h"

#include <cstddef>

namespace {

constexpr char hex[] = "0123456789abcdef";

// The byte is unsigned so that both indexes stay within 0 to 15: 0x9b gives 9 and b, where a
// negative char would index before the table.
void appendEscaped(std::string& shown, unsigned char byte) {
    shown += "\\x";
    shown += hex[byte >> 4];
    shown += hex[byte & 15];
}

bool steersTheTerminal(char32_t code) {
    return (code >= 0x80 && code <= 0x9F) || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

} // namespace

std::string escapedText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (byte < 0x20 || byte >= 0x7F) {
            appendEscaped(shown, byte);
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string escapedForTerminal(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += text[at++];
            continue;
        }
        char32_t code = 0;
        // An ASCII byte that gets here is a control or DEL, and length 0 sends it to the escape.
        // U+009B, bytes c2 9b, has length 2 and shows as \xc2\x9b; a stray ff has length 0 and is
        // stepped over alone, so the loop always advances.
        const auto length = static_cast<std::size_t>(
            byte < 0x80 ? 0 : PrintableText::sequenceAt(text.substr(at), code));
        if (length > 0 && !steersTheTerminal(code)) {
            shown.append(text.substr(at, length));
        } else {
            for (std::size_t i = 0; i < (length > 0 ? length : 1); ++i)
                appendEscaped(shown, static_cast<unsigned char>(text[at + i]));
        }
        at += length > 0 ? length : 1;
    }
    return shown;
}
