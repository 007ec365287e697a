#include "compose/header_text.h"

#include "tv/platform/utf8.h"

namespace {

bool isControl(char32_t code) {
    return (code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F);
}

} // namespace

std::string headerTextForFile(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t code = 0;
        const int length = Utf8::decode(text.substr(pos), code);
        if (length > 0) {
            if (isControl(code))
                out += ' ';
            else
                out.append(text, pos, static_cast<std::size_t>(length));
            pos += static_cast<std::size_t>(length);
            continue;
        }
        // A byte of no valid sequence stays as it is, unless it is one of the C1 codes.
        const auto byte = static_cast<unsigned char>(text[pos]);
        out += byte >= 0x80 && byte <= 0x9F ? ' ' : text[pos];
        ++pos;
    }
    return out;
}
