#include "base/text_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace {

struct PrefixCase {
    const char* text;
    const char* keyword;
    bool expected;
};

void PrintTo(const PrefixCase& c, std::ostream* os) {
    *os << c.text << " / " << c.keyword;
}

class HasPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(HasPrefixTest, MatchesWhenTheKeywordStartsTheText) {
    const PrefixCase& c = GetParam();
    EXPECT_EQ(hasPrefix(c.text, c.keyword), c.expected) << c.text << " / " << c.keyword;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HasPrefixTest,
    ::testing::Values(PrefixCase{"EDITORPRE=x", "EDITOR", true},
                      PrefixCase{"EDITORPRE=x", "EDITORPRE", true},
                      PrefixCase{"EDIT", "EDITOR", false}, PrefixCase{"EDITOR", "EDITOR", true},
                      PrefixCase{"anything", "", true}, PrefixCase{"", "", true},
                      PrefixCase{"", "A", false}, PrefixCase{"user=Jim", "USER", false},
                      PrefixCase{" USER=Jim", "USER", false}, PrefixCase{"USEX", "USER", false},
                      PrefixCase{"\xC4\xE9x", "\xC4\xE9", true},
                      PrefixCase{"\xC4\xE9x", "\xC4\xC9", false}));

TEST(HasPrefixNullTest, NullTextIsEmptyAndNullKeywordMatchesNothing) {
    EXPECT_TRUE(hasPrefix(nullptr, ""));
    EXPECT_FALSE(hasPrefix(nullptr, "A"));
    EXPECT_FALSE(hasPrefix("A", nullptr));
    EXPECT_FALSE(hasPrefix(nullptr, nullptr));
}

TEST(HasPrefixIgnoringCaseTest, CapitalLettersOfTheTextMatchSmallOnesOnly) {
    struct Case {
        const char* text;
        const char* keyword;
        bool expected;
    } const cases[] = {
        {"Content-Length: 5", "content-length: ", true},
        {"CONTENT-LENGTH: 5", "content-length: ", true},
        {"cOnTeNt-lEnGtH: ", "content-length: ", true},
        {"Content-Length:5", "content-length: ", false}, // the blank is part of the name
        {"Content-Length", "content-length: ", false},   // shorter than the keyword
        {"Reply-To:", "reply-to:", true},
        {"Reply_To:", "reply-to:", false}, // only letters fold
        {"[ender:", "{ender:", false},     // '[' is not 'Z' + 1 folded
        {"\xC4:", "\xE4:", false},         // no letters beyond ASCII fold
        {"anything", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hasPrefixIgnoringCase(c.text, c.keyword), c.expected)
            << c.text << " / " << c.keyword;
    }
}

TEST(KeywordIndexOfTest, FirstMatchingKeywordInListOrderWins) {
    EXPECT_EQ(keywordIndexOf("EDITORPRE=x", {"EDITOR", "EDITORPRE"}), 0);
    EXPECT_EQ(keywordIndexOf("EDITORPRE=x", {"EDITORPRE", "EDITOR"}), 0);
    EXPECT_EQ(keywordIndexOf("EDITOR=x", {"EDITORPRE", "EDITOR"}), 1);
    EXPECT_EQ(keywordIndexOf("MAILS=x", {"USER", "SIGN", "MAILS"}), 2);
}

TEST(KeywordIndexOfTest, NoMatchGivesMinusOne) {
    EXPECT_EQ(keywordIndexOf("EDITORPRE=x", {}), -1);
    EXPECT_EQ(keywordIndexOf("FOO", {"USER", "SIGN"}), -1);
    EXPECT_EQ(keywordIndexOf("", {"USER"}), -1);
}

TEST(KeywordIndexOfTest, NullEntryEndsTheList) {
    EXPECT_EQ(keywordIndexOf("SIGN=x", {"USER", nullptr, "SIGN"}), -1);
    EXPECT_EQ(keywordIndexOf("USER=x", {"USER", nullptr, "SIGN"}), 0);
}

struct PadCase {
    const char* start;
    const char* text;
    int width;
    std::size_t size;
    const char* expected;
};

void PrintTo(const PadCase& c, std::ostream* os) {
    *os << '"' << c.start << "\" + " << (c.text ? c.text : "(null)") << " width " << c.width
        << " size " << c.size;
}

class PadAppendTest : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadAppendTest, AppendsAPieceOfExactlyTheWidthWithinTheBuffer) {
    const PadCase& c = GetParam();
    // A guard byte after the buffer shows any write past its end.
    char storage[64];
    std::memset(storage, '#', sizeof storage);
    std::strcpy(storage, c.start);
    padAppend(storage, c.text, c.width, c.size);
    EXPECT_STREQ(storage, c.expected);
    for (std::size_t i = c.size; i < sizeof storage; ++i)
        ASSERT_EQ(storage[i], '#') << "byte " << i << " written";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PadAppendTest,
    ::testing::Values(PadCase{"", "abc", 5, 10, "abc  "}, PadCase{"", "abc", 20, 10, "abc      "},
                      PadCase{"", "abcdefgh", 5, 10, "abcde"}, PadCase{"", nullptr, 3, 10, "   "},
                      PadCase{"xy", "abc", 4, 10, "xyabc "},
                      PadCase{"xy", "abcdefgh", 3, 10, "xyabc"}, PadCase{"", "abc", 0, 10, ""},
                      PadCase{"xy", "abc", -2, 10, "xy"},
                      PadCase{"12345678", "abc", 5, 10, "12345678a"},
                      PadCase{"123456789", "abc", 5, 10, "123456789"}, PadCase{"", "", 2, 10, "  "},
                      PadCase{"", "abc", 5, 1, ""}));

TEST(PadAppendTest, ZeroSizedBufferIsLeftAlone) {
    char storage[4] = {'#', '#', '#', '#'};
    padAppend(storage, "abc", 3, 0);
    EXPECT_EQ(std::string(storage, 4), "####");
}

struct TrimCase {
    const char* text;
    const char* expected;
};

// Tabs and carriage returns shown as escapes, so that a failure message stays on its line.
void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.text)) << " gives "
        << ::testing::PrintToString(std::string(c.expected));
}

class TrimRightTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimRightTest, RemovesTrailingBlanksTabsAndCarriageReturns) {
    char text[32];
    std::strcpy(text, GetParam().text);
    trimRight(text);
    EXPECT_STREQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimRightTest,
                         ::testing::Values(TrimCase{"ab \t\r", "ab"}, TrimCase{"a b", "a b"},
                                           TrimCase{"a b  ", "a b"}, TrimCase{"", ""},
                                           TrimCase{"   ", ""}, TrimCase{"\r\t ", ""},
                                           TrimCase{" ab", " ab"}, TrimCase{"ab\n", "ab\n"},
                                           TrimCase{"ab\r\n", "ab\r\n"},
                                           TrimCase{"x\r y", "x\r y"}));

class SkipBlanksTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(SkipBlanksTest, StopsAtTheFirstCharacterThatIsNeitherBlankNorTab) {
    EXPECT_STREQ(skipBlanks(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkipBlanksTest,
                         ::testing::Values(TrimCase{" \t ab ", "ab "}, TrimCase{"ab", "ab"},
                                           TrimCase{"", ""}, TrimCase{" \t", ""},
                                           TrimCase{"\r ab", "\r ab"}, TrimCase{"\n ab", "\n ab"}));

TEST(CaseChangeTest, OnlyAsciiLettersChange) {
    char text[] = "Ab.Z-az09\x80\xC4\xE4~@[`{";
    strUpper(text);
    EXPECT_STREQ(text, "AB.Z-AZ09\x80\xC4\xE4~@[`{");
    strLower(text);
    EXPECT_STREQ(text, "ab.z-az09\x80\xC4\xE4~@[`{");
}

TEST(CaseChangeTest, EmptyTextStaysEmpty) {
    char text[] = "";
    strUpper(text);
    EXPECT_STREQ(text, "");
    strLower(text);
    EXPECT_STREQ(text, "");
}

} // namespace
