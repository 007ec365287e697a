/*
 * Checks how ConfigLineReader splits a file into lines, reading from a file descriptor. LF and CR
 * LF end a line, other CRs are dropped, and a line over 255 characters comes out in pieces of 255.
 * linesOf writes a content to a temporary file and collects what next gives until it returns
 * false; a table of small cases and the tests at block boundaries compare that list. The last test
 * calls the reader directly on a descriptor that can't be read.
 */
#include "base/config_line_reader.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& content) {
    TempDir dir;
    dir.write("f", content);
    // The descriptor is opened and closed here, outside the reader.
    const int fd = ::open(dir.file("f").c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    ConfigLineReader reader(fd);
    std::vector<std::string> lines;
    ConfigLineReader::Line line;
    while (reader.next(line))
        lines.emplace_back(line);
    // When next returns false it leaves an empty text, even for an empty file where no line was
    // ever filled in.
    EXPECT_STREQ(line, "");
    ::close(fd);
    return lines;
}

std::string repeat(char c, std::size_t n) {
    return std::string(n, c);
}

struct ReaderCase {
    const char* name;
    std::string content;
    std::vector<std::string> expected;
};

// Shows the case's name in messages, as the contents may hold NULs or hundreds of characters.
void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigLineReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ConfigLineReaderTest, SplitsIntoLinesAndPieces) {
    EXPECT_EQ(linesOf(GetParam().content), GetParam().expected);
}

// The longest piece the reader gives at once.
const std::string a255 = repeat('a', 255);

// A line end right after a full piece belongs to that piece: 255 characters and CR LF give one
// line, not an extra empty one, while a second CR LF does give an empty line. With 256 characters
// the pieces are 255 and 1. A lone CR at the end of the file makes no line. The NUL case passes
// its length, 5, because the literal would otherwise end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigLineReaderTest,
    ::testing::Values(
        ReaderCase{"EmptyFile", "", {}}, ReaderCase{"OneEmptyLine", "\n", {""}},
        ReaderCase{"OneEmptyCrLfLine", "\r\n", {""}},
        ReaderCase{"LastLineWithoutLineEnd", "a\nb", {"a", "b"}},
        ReaderCase{"LfLines", "a\nb\n", {"a", "b"}},
        ReaderCase{"CrLfLines", "a\r\nb\r\n", {"a", "b"}},
        ReaderCase{"MixedLineEnds", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        ReaderCase{"EmptyLinesBetween", "a\r\n\r\n\nb", {"a", "", "", "b"}},
        ReaderCase{"LoneCrIsDropped", "a\rb\n", {"ab"}},
        ReaderCase{"CrBeforeCrLf", "a\r\r\nb", {"a", "b"}},
        ReaderCase{"CrAtEndOfFile", "a\r", {"a"}}, ReaderCase{"OnlyACr", "\r", {}},
        ReaderCase{"BlanksStay", " a \t\n", {" a \t"}},
        ReaderCase{"Exactly255ThenLf", a255 + "\nb", {a255, "b"}},
        ReaderCase{"Exactly255ThenCrLf", a255 + "\r\nb", {a255, "b"}},
        ReaderCase{"Exactly255AtEndOfFile", a255, {a255}},
        ReaderCase{"Exactly255ThenTwoLineEnds", a255 + "\r\n\r\nb", {a255, "", "b"}},
        ReaderCase{"Exactly255ThenLoneCr", a255 + "\rb\n", {a255, "b"}},
        ReaderCase{"254ThenCrLfKeepsTheCrOut", repeat('a', 254) + "\r\nb", {repeat('a', 254), "b"}},
        ReaderCase{"256ThenLf", repeat('a', 256) + "\nb", {a255, "a", "b"}},
        ReaderCase{"256ThenCrLf", repeat('a', 256) + "\r\nb", {a255, "a", "b"}},
        ReaderCase{"TwoFullPieces", repeat('a', 510) + "\n", {a255, a255}},
        ReaderCase{"PiecesCarryTheirText", a255 + "USER=x\n", {a255, "USER=x"}},
        ReaderCase{"NulEndsTheText", std::string("a\0b\nc", 5), {"a", "c"}}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST(ConfigLineReaderBufferTest, CrLfSplitAcrossReadsIsOneLineEnd) {
    // The reader takes the file in blocks of 4096 bytes: put the CR last in the first block.
    std::string content;
    std::vector<std::string> expected;
    // 100 lines of 38 characters and CR LF make 4000 bytes; the 95 that follow put the CR at
    // offset 4095, the last byte of the first block, and its LF at the start of the second.
    for (int i = 0; i < 100; ++i) {
        content += repeat('a', 38) + "\r\n";
        expected.push_back(repeat('a', 38));
    }
    content += repeat('b', 95) + "\r\nc";
    expected.push_back(repeat('b', 95));
    expected.push_back("c");
    // Guards the layout: if the lengths above change, the CR would leave the block's edge and the
    // test would pass without testing the split. The last CR LF is the only one followed by a c.
    ASSERT_EQ(content.find("\r\nc"), 4095u);
    EXPECT_EQ(linesOf(content), expected);
}

// The content is 53890 bytes, so it takes 14 blocks, and many lines run across the edge between
// two of them.
TEST(ConfigLineReaderBufferTest, ReadsLongFilesCompletely) {
    std::string content;
    for (int i = 0; i < 5000; ++i)
        content += "USER=" + std::to_string(i) + "\r\n";
    const std::vector<std::string> lines = linesOf(content);
    ASSERT_EQ(lines.size(), 5000u);
    EXPECT_EQ(lines.front(), "USER=0");
    EXPECT_EQ(lines[1234], "USER=1234");
    EXPECT_EQ(lines.back(), "USER=4999");
}

TEST(ConfigLineReaderBufferTest, ReadErrorEndsLikeTheEndOfFile) {
    // A directory opened for reading fails every read.
    TempDir dir;
    const int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ConfigLineReader reader(fd);
    ConfigLineReader::Line line;
    EXPECT_FALSE(reader.next(line));
    // Asked again, the reader still reports the end rather than giving a line.
    EXPECT_FALSE(reader.next(line));
    ::close(fd);
}

} // namespace
