/*
 * Feeds the configuration loader random bytes, NUL bytes and overlong lines and checks that the
 * settings it fills stay bounded and terminated. readFile writes the content to a temporary
 * directory, loads it and returns the settings with the aliases the loader reported. expectSound
 * then checks the rules that hold whatever the file contained, and tests with known input also
 * compare exact values.
 */
#include "base/configuration.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Read {
    bool found = false;
    Settings settings;
    std::vector<std::pair<std::string, std::string>> aliases;
};

Read readFile(const std::string& content) {
    TempDir dir;
    dir.write("prog.CFG", content);
    Read result;
    // The loader gets the path without its ending and finds prog.CFG from that.
    result.found = loadConfiguration(dir.file("prog"), result.settings,
                                     [&result](const char* name, const char* address) {
                                         // Copied into strings, so the aliases outlive the
                                         // loader's call and the temporary directory.
                                         result.aliases.emplace_back(name, address);
                                     });
    return result;
}

// N is deduced from the array, so this needs the field itself, not a pointer to it. strnlen stops
// at N, so a missing terminator shows up as a length of N.
template <std::size_t N>
void expectBounded(const char (&field)[N], std::size_t capacity, const char* what) {
    EXPECT_LE(strnlen(field, N), capacity) << what;
    EXPECT_LT(strnlen(field, N), N) << what << " not terminated";
    EXPECT_EQ(std::strchr(field, '\r'), nullptr) << what << " holds a CR";
}

void expectSound(const Read& read) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(read.found);
    const Settings& s = read.settings;
    expectBounded(s.USER, 39, "USER");
    expectBounded(s.MAILS, 8, "MAILS");
    // Eight characters are accepted only as the text YOURNAME; any other name may have at most 7.
    if (std::strlen(s.MAILS) == 8) {
        EXPECT_STREQ(s.MAILS, "YOURNAME");
    }
    expectBounded(s.SIGN, 800, "SIGN");
    expectBounded(s.RECPATH, Settings::pathCapacity, "RECPATH");
    expectBounded(s.SENDPATH, Settings::pathCapacity, "SENDPATH");
    expectBounded(s.EDITOR, Settings::pathCapacity, "EDITOR");
    expectBounded(s.EDITORPRE, 79, "EDITORPRE");
    expectBounded(s.EDITORPOST, 79, "EDITORPOST");
    for (const char* path : {s.RECPATH, s.SENDPATH}) {
        // Guards the index below: with an empty path, length minus 1 would wrap around to a huge
        // offset.
        ASSERT_GT(std::strlen(path), 0u);
        EXPECT_EQ(path[std::strlen(path) - 1], '/');
    }
    for (const auto& [name, address] : read.aliases) {
        EXPECT_LE(name.size() + address.size(), 250u);
        EXPECT_EQ(name.find('\r'), std::string::npos);
        EXPECT_EQ(address.find('\r'), std::string::npos);
        EXPECT_EQ(address.find('\n'), std::string::npos);
    }
}

TEST(RobustnessTest, RandomBytes) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        // Fixed seeds let a failure be repeated, and the trace below names the seed that caused
        // it.
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> byte(0, 255);
        std::string content(1 << 16, '\0');
        for (char& c : content)
            c = static_cast<char>(byte(random));
        SCOPED_TRACE(seed);
        expectSound(readFile(content));
    }
}

// Pure noise seldom forms a keyword, so these lines start with one to reach the handling of
// values. Lengths go up to 399, which takes many lines past the 255 characters of one piece.
TEST(RobustnessTest, RandomLinesOfKeywordsAndBytes) {
    const char* keywords[] = {
        "MULTIUSER=", "USER=",      "MAILS=",      "SIGN=",  "RECPATH=", "SENDPATH=",
        "EDITOR=",    "EDITORPRE=", "EDITORPOST=", "ALIAS=", "ALIAS=a="};
    const char pieces[] = {'=', ';', ' ', '\t', '\r', '\n', '\0', 'x', '\xff', '@'};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed);
        std::string content;
        for (int line = 0; line < 2000; ++line) {
            content += keywords[random() % std::size(keywords)];
            const std::size_t length = random() % 400;
            for (std::size_t i = 0; i < length; ++i)
                content += random() % 3 == 0 ? pieces[random() % std::size(pieces)]
                                             : static_cast<char>(random() % 256);
            content += random() % 2 == 0 ? "\r\n" : "\n";
        }
        SCOPED_TRACE(seed);
        const Read read = readFile(content);
        expectSound(read);
        // Two of the eleven keywords start an alias, so 2000 lines without one reported would mean
        // that alias lines get lost.
        EXPECT_FALSE(read.aliases.empty());
    }
}

TEST(RobustnessTest, NulBytesEndTheTextOfTheirLine) {
    const char raw[] = "USER=ab\0cd\nMAILS=\0XYZ\nSIGN=x\0y\n\0USER=no\nEDITOR=\0\n";
    // The explicit length keeps the NULs inside the text; the 1 taken off is the literal's own
    // terminator.
    const std::string content(raw, sizeof raw - 1);
    const Read read = readFile(content);
    ASSERT_TRUE(read.found);
    // The later line with USER=no starts with a NUL, so its text is empty and the first value
    // stays.
    EXPECT_STREQ(read.settings.USER, "ab");
    EXPECT_STREQ(read.settings.MAILS, "");
    EXPECT_STREQ(read.settings.SIGN, "x\n");
    EXPECT_STREQ(read.settings.EDITOR, "");
}

TEST(RobustnessTest, FileOfNulBytesKeepsTheDefaults) {
    const Read read = readFile(std::string(100000, '\0'));
    expectSound(read);
    EXPECT_STREQ(read.settings.USER, "Anonymous Wrenquill user");
    EXPECT_STREQ(read.settings.SIGN, "");
}

TEST(RobustnessTest, LinesOfHundredThousandCharacters) {
    const std::string longValue(100000, 'x');
    const Read read = readFile("SIGN=" + longValue + "\r\nUSER=" + longValue +
                               "\nALIAS=a=" + longValue + "\nMAILS=m\n" + longValue);
    expectSound(read);
    // The first piece has 255 characters; SIGN= takes 5, which leaves 250, and the newline is
    // added after them. The pieces that follow hold no keyword and change nothing.
    EXPECT_EQ(std::string(read.settings.SIGN), std::string(250, 'x') + "\n");
    EXPECT_EQ(std::string(read.settings.USER), std::string(39, 'x'));
    EXPECT_STREQ(read.settings.MAILS, "m");
    ASSERT_EQ(read.aliases.size(), 1u);
    EXPECT_EQ(read.aliases[0].first, "a");
    // Here ALIAS=a= takes 8 of the 255 characters, leaving 247.
    EXPECT_EQ(read.aliases[0].second, std::string(247, 'x'));
}

TEST(RobustnessTest, KeywordInsideALongLineStartsAPieceOfItsOwn) {
    // The piece boundaries fall every 255 characters.
    std::string content(255 * 3, 'x');
    // The 765 characters before it fill exactly three pieces, so the keyword opens the fourth.
    content += "USER=inside";
    content += std::string(300, 'y');
    const Read read = readFile(content + "\n");
    expectSound(read);
    // USER holds 39 characters: the 6 of "inside" and 33 of the y's.
    EXPECT_EQ(std::string(read.settings.USER), "inside" + std::string(33, 'y'));
}

} // namespace
