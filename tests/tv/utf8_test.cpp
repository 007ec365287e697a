/*
 * Feeds byte strings to Utf8::decode and code points to Utf8::encode and compares the results with
 * literals, mostly at the edges of each sequence length. Decoding reports a byte count for a valid
 * character, 0 for bytes that no further input can repair and for empty input, and -1 for a good
 * start that is cut short.
 */
#include "tv/platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DecodeCase {
    std::string bytes;
    // E6 97 gives -1 because a third byte may complete it; E0 80 gives 0 although it is short too,
    // since no third byte can help.
    int length;
    char32_t code;
};

TEST(Utf8, DecodesOnlyValidSequences) {
    const std::vector<DecodeCase> cases = {
        {"", 0, 0},
        {"A", 1, U'A'},
        {"\xC3\xA9", 2, U'é'},
        {"\xC2\x80", 2, 0x80},
        {"\xE0\xA0\x80", 3, 0x800},
        {"\xED\x9F\xBF", 3, 0xD7FF},
        {"\xE6\x97\xA5", 3, U'日'},
        {"\xF0\x9F\x98\x80", 4, 0x1F600},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"\x80", 0, 0}, // a lone continuation
        {"\xC3"
         "A",
         0, 0},                     // the lead byte's sequence is broken
        {"\xC0\x80", 0, 0},         // overlong
        {"\xC1\xBF", 0, 0},         // overlong
        {"\xE0\x9F\xBF", 0, 0},     // overlong
        {"\xE0\x80", 0, 0},         // overlong, known from its second byte
        {"\xF0\x8F\xBF\xBF", 0, 0}, // overlong
        {"\xED\xA0\x80", 0, 0},     // surrogate
        {"\xF4\x90\x80\x80", 0, 0}, // past U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xFF", 0, 0},
        {"\xC3", -1, 0}, // cut short: more bytes may make it valid
        {"\xE6\x97", -1, 0},
        {"\xF0\x9F\x98", -1, 0},
    };
    for (const DecodeCase& c : cases) {
        char32_t code = 0;
        EXPECT_EQ(Utf8::decode(c.bytes, code), c.length) << testing::PrintToString(c.bytes);
        // The code in the rows with length 0 or -1 is a filler and is not compared.
        if (c.length > 0) {
            EXPECT_EQ(code, c.code) << testing::PrintToString(c.bytes);
        }
    }
}

TEST(Utf8, EncodesEveryLength) {
    EXPECT_EQ(Utf8::encode(U'A'), "A");
    EXPECT_EQ(Utf8::encode(U'é'), "\xC3\xA9");
    EXPECT_EQ(Utf8::encode(U'日'), "\xE6\x97\xA5");
    EXPECT_EQ(Utf8::encode(0x1F600), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8::encode(0x10FFFF), "\xF4\x8F\xBF\xBF");
}

} // namespace
