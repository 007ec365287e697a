#pragma once

#include "mime/printable_text.h"

#include <string>
#include <string_view>

// Text in a character set that a message declares, converted to printable UTF-8
// (PrintableText). UTF-8, US-ASCII, ISO-8859-1 and windows-1252 are converted here, since
// nearly all mail uses them; any other set goes through iconv under GMime's names for it.
// Safe to call from several threads at once.
class CharsetConverter {
public:
    // Appends bytes, in the set `charset` names, to out. False, with nothing appended, when
    // the set is not known. ISO-8859-1 and US-ASCII are read as windows-1252, as mail programs
    // and browsers read them (the bytes 0x80-0x9F are its letters, not controls); US-ASCII text
    // that is valid UTF-8 is read as UTF-8, which is what such mislabelled mail holds.
    static bool append(std::string& out, std::string_view charset, std::string_view bytes,
                       PrintableText::Spacing spacing = PrintableText::Spacing::lines);
    // Whether the set is one that append() knows.
    static bool known(std::string_view charset);
};
