#include "mime/encoded_words.h"
#include "mime/mime_library.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct Case {
    const char* value;
    const char* decoded;
};

std::string decoded(std::string_view value) {
    std::string out = "left over";
    EXPECT_TRUE(EncodedWords::decode(value, out)) << value;
    return out;
}

class EncodedWordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MimeLibrary::initialise(); }
};

TEST_F(EncodedWordsTest, WordsAreDecodedInTheirCharacterSets) {
    const Case cases[] = {
        {"=?utf-8?q?Gr=C3=BC=C3=9Fe?=", "Grüße"},
        {"=?UTF-8?B?0JLQsNGI0LU=?=", "Ваше"},
        {"=?utf-8?b?0JLQsNGI0LU?=", "Ваше"}, // padding left out
        {"=?iso-8859-1?q?P=E1draig?=", "Pádraig"},
        {"=?ISO-8859-1?Q?=A380m?=", "£80m"},
        {"=?windows-1252?q?=93quoted=94?=", "“quoted”"},
        // ISO-8859-1 is read as windows-1252: 0x80 is the euro sign, not a control.
        {"=?iso-8859-1?q?=80?=", "€"},
        {"=?koi8-r?b?8NLJ18XU?=", "Привет"},
        {"=?us-ascii?q?plain?=", "plain"},
        {"=?utf-8?q?a_b_c?=", "a b c"},
        {"=?utf-8?q?=c3=a9?=", "é"}, // small hex digits
        {"=?utf-8*en?q?hi?=", "hi"}, // a language after the set's name
        {"=?x-no-such-set?q?abc?=", "abc"},
        {"=?utf-8?q?"
         "?=",
         ""}, // split: "??=" would be a trigraph
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decoded(c.value), c.decoded) << c.value;
    }
}

TEST_F(EncodedWordsTest, AdjacentWordsJoinOnlyOverBlanks) {
    const Case cases[] = {
        {"=?utf-8?q?a?= =?utf-8?q?b?=", "ab"},
        {"=?utf-8?q?a?=\t  =?utf-8?q?b?=", "ab"},
        {"=?utf-8?q?a?==?utf-8?q?b?=", "ab"},
        {"=?utf-8?q?a?= x =?utf-8?q?b?=", "a x b"},
        // A character split between two words is whole again.
        {"=?utf-8?q?=C3?= =?utf-8?q?=A9?=", "é"},
        {"=?iso-8859-1?q?=E9?= =?utf-8?q?=C3=A9?=", "éé"},
        {"Re: =?utf-8?q?Caf=C3=A9?= tonight", "Re: Café tonight"},
        {"Re:=?utf-8?q?x?=", "Re:x"},
        {"  =?utf-8?q?x?=  ", "  x  "},
        {"Ann =?utf-8?q?M=C3=BCller?= <ann@example.org>", "Ann Müller <ann@example.org>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decoded(c.value), c.decoded) << c.value;
    }
}

TEST_F(EncodedWordsTest, WhatOnlyLooksLikeAWordStaysAsItStands) {
    const char* values[] = {
        "a =? b",
        "=?utf-8?x?abc?=",  // no such encoding
        "=?utf-8?q?abc",    // never ends
        "=?utf-8?q?a b?=",  // a blank inside
        "=??q?abc?=",       // no set
        "=?utf-8?b?!!!?=",  // no base64
        "=?utf-8?b?QQ=A?=", // text after the padding
        "=?utf-8?qq?abc?=", "what=?",
    };
    for (const char* value : values) {
        std::string out;
        EXPECT_FALSE(EncodedWords::decode(value, out)) << value;
        EXPECT_EQ(out, value);
    }
    // A broken word beside a good one stays, the good one is decoded.
    EXPECT_EQ(decoded("=?utf-8?x?abc?= =?utf-8?q?ok?="), "=?utf-8?x?abc?= ok");
}

TEST_F(EncodedWordsTest, ControlsAndInvalidBytesAreReplaced) {
    const Case cases[] = {
        {"=?utf-8?q?a=1B[31mb?=", "a\uFFFD[31mb"},
        {"=?utf-8?q?a=09b=0Ac=0Dd?=", "a b c d"},
        {"=?utf-8?b?wpM=?=", "\uFFFD"},         // U+0093, a C1 control
        {"=?utf-8?q?=7F?=", "\uFFFD"},          // DEL
        {"=?utf-8?q?=FF=C3?=", "\uFFFD\uFFFD"}, // no UTF-8
        {"=?utf-8?q?a?= \xff\x1b", "a \uFFFD\uFFFD"},
        {"=?windows-1252?q?=81?=", "\uFFFD"}, // a byte the set leaves unassigned
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decoded(c.value), c.decoded) << c.value;
    }
}

TEST_F(EncodedWordsTest, MayHoldLooksForTheMark) {
    EXPECT_TRUE(EncodedWords::mayHold("x =?utf-8?q?a?="));
    EXPECT_TRUE(EncodedWords::mayHold("=?"));
    EXPECT_FALSE(EncodedWords::mayHold("plain = ? text"));
    EXPECT_FALSE(EncodedWords::mayHold(""));
}

TEST_F(EncodedWordsTest, ThreadsDecodeAtTheSameTime) {
    const Case cases[] = {
        {"=?koi8-r?b?8NLJ18XU?= =?utf-8?q?Gr=C3=BC=C3=9Fe?=", "ПриветGrüße"},
        {"=?iso-8859-2?q?=B1?=", "ą"},
        {"=?iso-8859-1?q?P=E1draig?=", "Pádraig"},
    };
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (std::size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([&cases, &failures, t] {
            std::string out;
            for (int round = 0; round < 2000; ++round) {
                const Case& c = cases[(round + t) % 3];
                if (!EncodedWords::decode(c.value, out) || out != c.decoded) {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int failed : failures) {
        EXPECT_EQ(failed, 0);
    }
}

} // namespace
