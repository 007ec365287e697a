/*
 * Checks how TDrawBuffer turns text, repeated characters and raw bytes into screen cells, and how
 * cstrLen measures text with tilde marks. The buffer tests write into a new buffer, compare the
 * returned cell count where the call gives one, and read the cells back through glyphs(). Where
 * untouched cells matter, the row is first filled with dots, so a cell that was blanked can be
 * told from one that was left alone.
 */
#include "tv/draw_buffer.h"

#include "tv/platform/utf8.h"

#include <gtest/gtest.h>

namespace {

// The characters of cells [from, from + count) in UTF-8; a right half shows as '|'.
std::string glyphs(const TDrawBuffer& b, int from, int count) {
    std::string out;
    for (int i = from; i < from + count; ++i) {
        // The right half holds a marker, not a character, so it is caught before the UTF-8 append.
        if (b[i].ch == TScreenCell::rightHalf) {
            out += '|';
        } else {
            Utf8::append(out, b[i].ch);
        }
    }
    return out;
}

TEST(DrawBuffer, MoveCStrHighlightsBetweenTildes) {
    TDrawBuffer b;
    // The low byte 0x70 colours the plain text, the high byte 0x74 the text between tildes. Two of
    // the twelve characters are tildes and take no cell, so ten cells are written, 2 to 11.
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
    // Two cells are left, so only "ab" is stored, and the result counts the cells written rather
    // than the length of the text.
    int n = b.moveStr(TDrawBuffer::maxViewWidth - 2, "abcd", 0x07);
    EXPECT_EQ(n, 2);
    // Four cells from -3 cover -3 to 0. Only cell 0 exists, and cell 1 keeps the blank of a new
    // buffer.
    b.moveChar(-3, 'z', 0x07, 4);
    EXPECT_EQ(b[0].ch, U'z');
    EXPECT_EQ(b[1].ch, U' ');
}

TEST(DrawBuffer, CStrLenCountsNoTildes) {
    EXPECT_EQ(cstrLen("~F~ile"), 4);
    EXPECT_EQ(cstrLen("E~x~it"), 4);
    EXPECT_EQ(cstrLen(""), 0);
}

TEST(DrawBuffer, CStrLenCountsCells) {
    EXPECT_EQ(cstrLen("~Ö~ffnen"), 6);
    EXPECT_EQ(cstrLen("日本~語~"), 6);
    // 0xC3 opens a two-byte character, but a tilde follows. The byte counts as one cell by itself
    // and the tilde still works as a mark: 1 + 1 for the x.
    EXPECT_EQ(cstrLen("\xC3~x~"), 2);
}

TEST(DrawBuffer, TextShowsUtf8CharactersAndOtherBytesAsTheirGlyphs) {
    TDrawBuffer b;
    // Cells used: a 1, é 1, 日 2, the lone 0xC3 1, ! 1, ESC 1. The last three bytes are valid UTF-8
    // for an invisible direction control, so they show as three separate glyphs: 10 in all.
    int n = b.moveStr(1, "a\xC3\xA9\xE6\x97\xA5\xC3!\x1B\xE2\x80\xAE", 0x1E);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(glyphs(b, 1, 10), "aé日|├!←ΓÇ«");
    // Only the left cell of a wide character carries the flag; its right half in cell 4 still gets
    // the colour.
    EXPECT_TRUE(b[3].wide);
    EXPECT_FALSE(b[4].wide);
    EXPECT_EQ(b[4].attr, 0x1E);
    EXPECT_FALSE(b[5].wide);
}

TEST(DrawBuffer, AWideCharacterThatDoesNotFitLeavesABlank) {
    TDrawBuffer b;
    EXPECT_EQ(b.moveStr(TDrawBuffer::maxViewWidth - 1, "日", 0x07), 1);
    EXPECT_EQ(b[TDrawBuffer::maxViewWidth - 1].ch, U' ');
    EXPECT_FALSE(b[TDrawBuffer::maxViewWidth - 1].wide);

    TDrawBuffer cut;
    cut.moveChar(0, '.', 0x07, 8);
    // After "ab" one cell of the width is left. 日 needs two, so a blank fills it and the dots from
    // cell 3 on stay.
    EXPECT_EQ(cut.moveStr(0, "ab日本c", 0x1E, 3), 3);
    EXPECT_EQ(glyphs(cut, 0, 5), "ab ..");
}

TEST(DrawBuffer, SkippedCellsCutAWideCharacterToABlank) {
    struct Case {
        int width;
        int skip;
        const char* shown;
        int written;
    };
    // The text covers cells 0-1, 2-3 and 4. With width 2 and skip 1 the window holds the right
    // half of 日 and the left half of 本, so both cells turn blank and count as written.
    const Case cases[] = {
        {6, 0, "日本c..", 5}, {6, 1, " 本c...", 4}, {6, 2, "本c....", 3}, {6, 3, " c.....", 2},
        {6, 5, ".......", 0}, {2, 1, "  .....", 2}, {1, 0, " ......", 1},
    };
    for (const Case& c : cases) {
        TDrawBuffer b;
        b.moveChar(0, '.', 0x07, 7);
        EXPECT_EQ(b.moveStr(0, "日本c", 0x07, c.width, c.skip), c.written)
            << c.width << " " << c.skip;
        std::string shown = glyphs(b, 0, 7);
        std::string withoutHalves;
        // The table names a wide character once, so the bars for right halves are taken out before
        // comparing.
        for (char ch : shown)
            if (ch != '|')
                withoutHalves += ch;
        EXPECT_EQ(withoutHalves, c.shown) << c.width << " " << c.skip;
    }
}

// Tabs stop at every 8th cell of the text, whatever the skip and the characters before them.
TEST(DrawBuffer, TabbedTextMovesEachTabToTheNextStop) {
    struct Case {
        const char* text;
        int width;
        int skip;
        const char* shown;
        int written;
    };
    // In "ab\tc" the tab fills cells 2 to 7. Skipping 3 leaves five blanks and the c, six cells;
    // skipping 9 passes the whole text.
    const Case cases[] = {
        {"\tx", 12, 0, "        x...", 9},
        {"ab\tc", 12, 0, "ab      c...", 9},
        {"1234567\tx", 12, 0, "1234567 x...", 9},
        {"12345678\tx", 20, 0, "12345678        x", 17},
        {"\t\tx", 20, 0, "                x...", 17},
        {"é\tx", 12, 0, "é       x...", 9},   // a letter of two bytes takes one cell
        {"日\tx", 12, 0, "日|      x...", 9}, // a wide one two
        {"ab\tc", 12, 3, "     c......", 6},  // the skip counts the tab's cells too
        {"ab\tc", 12, 8, "c...........", 1},
        {"ab\tc", 12, 9, "............", 0},
        {"ab\tc", 4, 0, "ab  ........", 4}, // cut at the width inside the tab
        {"\t", 12, 0, "        ....", 8},
        {"a~b", 12, 0, "a~b.........", 3}, // no other mark counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        TDrawBuffer b;
        b.moveChar(0, '.', 0x07, 20);
        EXPECT_EQ(b.moveTabbedStr(0, c.text, 0x1E, c.width, c.skip), c.written);
        // The cells from 0 on, right halves as '|', the ones left untouched as '.'.
        std::string expected = c.shown;
        int cells = 0;
        for (char ch : expected) {
            // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so é is one
            // cell. The bar after 日 stands for its second cell, which keeps the padding to 20
            // right.
            cells += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
        }
        expected += std::string(static_cast<std::size_t>(20 - cells), '.');
        EXPECT_EQ(glyphs(b, 0, 20), expected);
        EXPECT_EQ(b[0].attr, c.written > 0 ? 0x1E : 0x07);
    }
}

TEST(DrawBuffer, PlainTextShowsATabAsItsGlyph) {
    TDrawBuffer b;
    EXPECT_EQ(b.moveStr(0, "a\tb", 0x07, 10), 3);
    EXPECT_EQ(glyphs(b, 0, 3), "a○b");
}

TEST(DrawBuffer, BytesFromABufferShowAsTextUpToTheirCount) {
    const std::uint8_t bytes[] = {0xE6, 0x97, 0xA5, 'a', 0xFF, 'z'}; // 日, a, no UTF-8, z
    TDrawBuffer b;
    b.moveChar(0, '.', 0x07, 7);
    // Five bytes reach up to 0xFF and leave out the z: 日 in cells 1-2, a in 3, the glyph of 0xFF
    // in 4.
    b.moveBuf(1, bytes, 0x1E, 5);
    EXPECT_EQ(glyphs(b, 0, 7), ".日|a\u00A0..");
    EXPECT_TRUE(b[1].wide);
    EXPECT_EQ(b[4].attr, 0x1E);
    EXPECT_EQ(b[5].attr, 0x07);
    // A count that ends inside a character leaves its bytes alone, each its own glyph; attr 0
    // keeps the colours.
    b.moveBuf(0, bytes, 0, 2);
    // Only cells 0 and 1 are rewritten, so the right half of the earlier 日 still stands in cell 2.
    EXPECT_EQ(glyphs(b, 0, 3), "µù|");
    EXPECT_EQ(b[0].attr, 0x07);
    EXPECT_EQ(b[1].attr, 0x1E);
}

TEST(DrawBuffer, HighlightedTextMayHoldUtf8) {
    TDrawBuffer b;
    // Six cells for the word, one for the space, two for 日; the tildes add none.
    EXPECT_EQ(b.moveCStr(0, "~Ö~ffnen 日", 0x7470), 9);
    EXPECT_EQ(glyphs(b, 0, 9), "Öffnen 日|");
    EXPECT_EQ(b[0].attr, 0x74);
    EXPECT_EQ(b[1].attr, 0x70);
    EXPECT_EQ(b[8].attr, 0x70);
}

} // namespace
