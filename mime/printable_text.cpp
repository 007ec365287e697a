/*
 * Decodes UTF-8 strictly and filters it for display. append copies runs of printable ASCII in one
 * go and takes everything else one sequence at a time through sequenceAt, which either accepts a
 * whole sequence or reports 0. Each round removes at least one byte from the input, so the loop
 * ends on any bytes.
 */
#include "mime/printable_text.h"

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool isControl(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// The printable ASCII run at the front of text: copied as it is.
std::size_t plainRun(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size()) {
        const auto byte = static_cast<unsigned char>(text[n]);
        if (byte < 0x20 || byte >= 0x7F) {
            break;
        }
        ++n;
    }
    return n;
}

} // namespace

int PrintableText::sequenceAt(std::string_view bytes, char32_t& code) {
    if (bytes.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0x80 to 0xBF only continue a sequence, so
    // none of them is a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < static_cast<std::size_t>(length)) {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!isContinuation(byte)) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    // `least` catches overlong forms: E0 80 80 has the right shape but gives 0, below 0x800. ED A0
    // 80 gives the surrogate 0xD800 and fails too.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    code = value;
    return length;
}

void PrintableText::appendCode(std::string& out, char32_t code) {
    // The code point is not checked here; the caller must pass a valid one.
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

void PrintableText::append(std::string& out, std::string_view text, Invalid invalid,
                           Spacing spacing) {
    while (!text.empty()) {
        if (std::size_t run = plainRun(text); run > 0) {
            out.append(text.data(), run);
            text.remove_prefix(run);
            continue;
        }
        char32_t code = 0;
        int length = sequenceAt(text, code);
        if (length == 0) {
            if (invalid == Invalid::keep) {
                out += text[0];
            } else {
                out += replacement;
            }
            // Only one byte is given up, so decoding resumes at the very next one: with `replace`,
            // E2 82 41 becomes two replacement characters and "A".
            text.remove_prefix(1);
            continue;
        }
        const std::string_view sequence = text.substr(0, static_cast<std::size_t>(length));
        text.remove_prefix(static_cast<std::size_t>(length));
        const bool spacingCharacter = code == '\t' || code == '\n' || code == '\r';
        // Tested first, so on one line a carriage return and line feed become two blanks.
        if (spacing == Spacing::oneLine && spacingCharacter) {
            out += ' ';
        } else if (code == '\t' || code == '\n') {
            out += static_cast<char>(code);
        } else if (code == '\r' && !text.empty() && text[0] == '\n') {
            continue;
        } else if (isControl(code)) {
            // A carriage return without a line feed after it ends up here as well.
            out += replacement;
        } else {
            out += sequence;
        }
    }
}
