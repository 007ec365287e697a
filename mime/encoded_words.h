#pragma once

#include <string>
#include <string_view>

// Encoded words (RFC 2047) in a header value, such as "=?utf-8?q?Gr=C3=BC=C3=9Fe?=": the B
// (base64) and Q forms, adjacent words joined where only blanks and tabs stand between them,
// their character sets converted to UTF-8. Safe to call from several threads at once.
class EncodedWords {
public:
    // Whether the value may hold an encoded word; only such values need decoding.
    static bool mayHold(std::string_view value) { return value.find("=?") != value.npos; }
    // The value with its encoded words decoded into `decoded` (replacing what it held): valid
    // UTF-8 on one line, every control character replaced (tabs, line feeds and carriage
    // returns by blanks, the others by U+FFFD), as are bytes of the value that are no UTF-8.
    // True when at least one word was decoded; false when the value holds none (something
    // that only looks like one stays as it stands).
    static bool decode(std::string_view value, std::string& decoded);
};
