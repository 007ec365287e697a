/*
 * Feeds parts and lines to TextLines and compares what take() hands back, covering trimming, quote
 * marks, spacing between parts and the size limit.
 */
#include "mime/text_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each line is prefixed with its quoted flag, 1 or 0, so one string comparison checks marking and
// text together.
std::string joined(TextLines& lines) {
    std::string text;
    for (const BodyLine& line : lines.take()) {
        text += std::to_string(line.quoted) + line.text + '\n';
    }
    return text;
}

TEST(TextLinesTest, LinesAreTrimmedAndQuotedOnesMarked) {
    TextLines lines;
    lines.beginPart(TextLines::Kind::text);
    lines.addText("one  \r\n  > quoted\n: also\n\tnot quoted\n\nlast without end");
    EXPECT_EQ(joined(lines), "0one\n1  > quoted\n1: also\n0\tnot quoted\n0\n0last without end\n");
}

TEST(TextLinesTest, PartsAreSetApartButNotesFollowEachOther) {
    TextLines lines;
    lines.beginPart(TextLines::Kind::text);
    lines.addText("text\n");
    lines.beginPart(TextLines::Kind::note);
    lines.addLine("[2] a");
    lines.beginPart(TextLines::Kind::note);
    lines.addLine("[3] b");
    lines.beginPart(TextLines::Kind::text);
    // The empty line ending this part already separates it from the next, so no second one is
    // added.
    lines.addText("more\n\n");
    lines.beginPart(TextLines::Kind::text);
    lines.addText("after an empty line");
    EXPECT_EQ(joined(lines), "0text\n0\n0[2] a\n0[3] b\n0\n0more\n0\n0after an empty line\n");
}

TEST(TextLinesTest, TextPastTheLimitEndsWithTheNote) {
    TextLines lines;
    const std::string line(1023, 'x'); // 1,024 bytes with its line end
    for (int i = 0; i < 64 * 1024; ++i) {
        lines.addLine(line);
    }
    EXPECT_FALSE(lines.cut());
    EXPECT_EQ(lines.room(), 0);
    // 65,536 lines of 1,024 bytes fill the 64 MiB exactly; even an empty line needs a byte for its
    // end, which forces the cut.
    lines.addLine("");
    EXPECT_TRUE(lines.cut());
    lines.addLine("dropped");
    lines.cutHere();
    std::vector<BodyLine> all = lines.take();
    ASSERT_EQ(all.size(), 64u * 1024 + 1);
    EXPECT_EQ(all.back().text, "[Text cut at 64 MiB]");
}

} // namespace
