#pragma once

#include <string>
#include <string_view>

// Decoded text made fit to show and to keep: what a message declares cannot add a control
// character to a line. UTF-8 is read strictly (no overlong forms, surrogates or code points
// past U+10FFFF), as the screen reads it.
class PrintableText {
public:
    // What becomes of a byte that begins no valid UTF-8 sequence: U+FFFD, or the byte itself
    // (text of an unknown or undeclared character set, which the screen shows byte by byte).
    enum class Invalid { replace, keep };
    // What becomes of tab, line feed and carriage return: tabs and line feeds stay and a
    // carriage return is a control (text of lines), or all three become blanks (a header
    // value on one line).
    enum class Spacing { lines, oneLine };

    static constexpr std::string_view replacement = "\xEF\xBF\xBD";

    // Appends text to out with every C0 control but tab and line feed, DEL and every C1
    // control (U+0080-U+009F) replaced by U+FFFD, and invalid bytes as `invalid` says. A
    // carriage return right before a line feed is dropped: it only ends the line.
    static void append(std::string& out, std::string_view text, Invalid invalid,
                       Spacing spacing = Spacing::lines);
    // The length (1-4) of the valid UTF-8 sequence at the front of bytes, its code point in
    // `code`; 0 when none begins there.
    static int sequenceAt(std::string_view bytes, char32_t& code);
    static void appendCode(std::string& out, char32_t code);
};
