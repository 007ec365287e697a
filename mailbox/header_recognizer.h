#pragma once

#include "mailbox/header_decoder.h"
#include "mailbox/header_values.h"
#include "mailbox/line_reader.h"

#include <cstddef>
#include <string_view>

// Feeds the header lines of one message to the header-field recognition: keeps the current
// field's text unfolded (its first line, then each continuation line after one blank with its
// own leading blanks and tabs dropped, at most 2,559 characters) and gathers the values in a
// HeaderValues.
class HeaderRecognizer {
public:
    static constexpr std::size_t headerTextLimit = 2559;
    static constexpr std::size_t lineLimit = LineReader::pieceLimit;

    // The header line that a piece of the file gives: up to its first NUL (header texts are
    // zero-terminated), without trailing blanks, tabs and carriage returns.
    static std::string_view lineOf(std::string_view piece);

    // The decoder of encoded words in the values; may be null.
    explicit HeaderRecognizer(HeaderDecoder decoder) : decoder_(decoder) {}

    // Starts a message: no field, no values.
    void start();
    // line: one header line (a piece of at most lineLimit characters) up to its first NUL,
    // trimmed at the right, not empty.
    void takeLine(std::string_view line);
    const HeaderValues& values() const { return values_; }
    // Ends the message's header: its values with their encoded words decoded.
    const HeaderValues& finish();

private:
    // Appends as much of the text as the header text still has room for.
    void appendToHeaderText(const char* text, std::size_t length);

    char headerText_[headerTextLimit + 1] = {};
    std::size_t headerLength_ = 0;
    HeaderValues values_;
    HeaderDecoder decoder_;
};
