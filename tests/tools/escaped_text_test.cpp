// What the import tool prints of names and messages: readable UTF-8 stays, every byte of
// what could steer a terminal or reorder the line shows as \xHH.

#include "tools/escaped_text.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the raw bytes given to the function and the exact text expected back.
struct EscapeCase {
    const char* name;
    // A std::string rather than a char pointer, so that a text may hold a NUL; that case passes
    // its length, 3, explicitly.
    std::string text;
    std::string shown;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case with it instead of
// dumping the struct's bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class EscapedForTerminalTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapedForTerminalTest, ShowsTheText) {
    EXPECT_EQ(escapedForTerminal(GetParam().text), GetParam().shown);
}

// Escaping works on bytes, but the choice is made per character: C2 9B is well-formed UTF-8 for
// the control U+009B, so both bytes are escaped, while C2 A0 (U+00A0) stays. Malformed input is
// escaped too: C0 AF is an overlong '/', ED A0 80 would be U+D800, and F4 90 80 80 would be
// U+110000. After the cut sequence E2 80 the following 'a' must survive. Some literals are split
// because a hex escape takes in every hex digit after it: "\x80b" would be read as one escape, not
// as byte 80 and 'b'.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapedForTerminalTest,
    ::testing::Values(
        EscapeCase{"plain", "/home/ann/mail/in box.mbox", "/home/ann/mail/in box.mbox"},
        EscapeCase{"backslash and quotes stay", "a\\b\"c'", "a\\b\"c'"},
        EscapeCase{"tab and line feed", "a\tb\nc", "a\\x09b\\x0ac"},
        EscapeCase{"escape sequence", "a\x1b[2Jb", "a\\x1b[2Jb"},
        EscapeCase{"carriage return, NUL and bell", std::string("\r\0\a", 3), "\\x0d\\x00\\x07"},
        EscapeCase{"DEL", "x\x7fy", "x\\x7fy"},
        EscapeCase{"accents, Cyrillic, CJK and emoji stay",
                   "caf\xc3\xa9 \xd1\x80 \xe4\xb8\xad \xf0\x9f\x93\xa7",
                   "caf\xc3\xa9 \xd1\x80 \xe4\xb8\xad \xf0\x9f\x93\xa7"},
        EscapeCase{"C1 controls as UTF-8",
                   "a\xc2\x80"
                   "b\xc2\x9b"
                   "c\xc2\x9f",
                   "a\\xc2\\x80b\\xc2\\x9bc\\xc2\\x9f"},
        EscapeCase{"no-break space after the C1 range stays",
                   "a\xc2\xa0"
                   "b",
                   "a\xc2\xa0"
                   "b"},
        EscapeCase{"C1 bytes on their own",
                   "a\x9b"
                   "2Jb\x85",
                   "a\\x9b2Jb\\x85"},
        EscapeCase{"left-to-right and right-to-left marks",
                   "\xe2\x80\x8e"
                   "a\xe2\x80\x8f",
                   "\\xe2\\x80\\x8ea\\xe2\\x80\\x8f"},
        EscapeCase{"embeddings and overrides",
                   "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\xae",
                   "\\xe2\\x80\\xaa\\xe2\\x80\\xab\\xe2\\x80\\xac\\xe2\\x80\\xad\\xe2\\x80\\xae"},
        EscapeCase{"isolates", "\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9",
                   "\\xe2\\x81\\xa6\\xe2\\x81\\xa7\\xe2\\x81\\xa8\\xe2\\x81\\xa9"},
        EscapeCase{"neighbours of the marks stay",
                   "\xe2\x80\x8d\xe2\x80\x90\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
                   "\xe2\x80\x8d\xe2\x80\x90\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
        EscapeCase{"a lone continuation byte and a lone lead byte",
                   "a\xa9"
                   "b\xc3",
                   "a\\xa9b\\xc3"},
        EscapeCase{"a cut sequence",
                   "\xe2\x80"
                   "a",
                   "\\xe2\\x80a"},
        EscapeCase{"overlong forms", "\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},
        EscapeCase{"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        EscapeCase{"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        EscapeCase{"bytes that begin no sequence", "\xf8\xff\xfe", "\\xf8\\xff\\xfe"}));

} // namespace
