#include "tv/draw_buffer.h"

#include <gtest/gtest.h>

namespace {

std::string glyphs(const TDrawBuffer& b, int from, int count) {
    std::string out;
    for (int i = from; i < from + count; ++i) {
        out += static_cast<char>(b[i].glyph);
    }
    return out;
}

TEST(DrawBuffer, MoveCStrHighlightsBetweenTildes) {
    TDrawBuffer b;
    int n = b.moveCStr(2, "~A~lt-X Exit", 0x7470);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(glyphs(b, 2, 10), "Alt-X Exit");
    EXPECT_EQ(b[2].attr, 0x74);
    EXPECT_EQ(b[3].attr, 0x70);
    EXPECT_EQ(b[11].attr, 0x70);
}

TEST(DrawBuffer, ZeroKeepsWhatIsThere) {
    TDrawBuffer b;
    b.moveChar(0, 'x', 0x1E, 5);
    b.moveChar(1, 0, 0x70, 2); // colour only
    b.moveStr(3, "ab", 0);     // glyphs only
    EXPECT_EQ(glyphs(b, 0, 5), "xxxab");
    EXPECT_EQ(b[1].attr, 0x70);
    EXPECT_EQ(b[2].attr, 0x70);
    EXPECT_EQ(b[3].attr, 0x1E);
    EXPECT_EQ(b[4].attr, 0x1E);
}

TEST(DrawBuffer, WritesPastTheEndAreDropped) {
    TDrawBuffer b;
    int n = b.moveStr(TDrawBuffer::maxViewWidth - 2, "abcd", 0x07);
    EXPECT_EQ(n, 2);
    b.moveChar(-3, 'z', 0x07, 4);
    EXPECT_EQ(b[0].glyph, 'z');
    EXPECT_EQ(b[1].glyph, ' ');
}

TEST(DrawBuffer, CStrLenCountsNoTildes) {
    EXPECT_EQ(cstrLen("~F~ile"), 4);
    EXPECT_EQ(cstrLen("E~x~it"), 4);
    EXPECT_EQ(cstrLen(""), 0);
}

} // namespace
