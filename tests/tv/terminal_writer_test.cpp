#include "tv/platform/terminal_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Capabilities that show what they are asked for.
TerminalCapabilities fakeCapabilities(bool lastCellScrolls = false) {
    TerminalCapabilities c;
    c.moveTo = [](std::string& out, int row, int column) {
        out += "<" + std::to_string(row) + "," + std::to_string(column) + ">";
    };
    c.attributes = [](std::uint8_t attr) {
        char text[8];
        std::snprintf(text, sizeof text, "[%02X]", attr);
        return std::string(text);
    };
    c.hideCursor = "{hide}";
    c.showCursor = "{show}";
    c.blockCursor = "{block}";
    c.lineDrawingOn = "{on}";
    c.lineDrawingOff = "{off}";
    c.lastCellScrolls = lastCellScrolls;
    return c;
}

TScreenCell at(char32_t ch, std::uint8_t attr = 0x1E, bool wide = false) {
    return TScreenCell{ch, attr, wide};
}

// The writer sees wide characters as the C library measures them in a UTF-8 locale.
class TerminalWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::setlocale(LC_CTYPE, nullptr);
        saved_ = previous != nullptr ? previous : "C";
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    }
    void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

    std::string written(TerminalWriter& writer) {
        std::string bytes(writer.bytes());
        writer.clear();
        return bytes;
    }

private:
    std::string saved_;
};

TEST_F(TerminalWriterTest, CellsSideBySideNeedOneMoveAndOneColour) {
    TerminalWriter writer(fakeCapabilities());
    writer.resize(TPoint{10, 3});
    writer.cell(2, 1, at(U'a'));
    writer.cell(3, 1, at(U'b'));
    // A gap moves the cursor; a new colour is set where it starts.
    writer.cell(6, 1, at(U'c', 0x70));
    writer.cell(7, 1, at(U'd', 0x70));
    writer.cell(8, 1, at(U'e'));
    EXPECT_EQ(written(writer), "<1,2>[1E]ab<1,6>[70]cd[1E]e");
    // What the terminal shows stays known from flush to flush.
    writer.cell(9, 1, at(U'f'));
    EXPECT_EQ(written(writer), "f");
}

TEST_F(TerminalWriterTest, AWideCharacterTakesTwoColumns) {
    TerminalWriter writer(fakeCapabilities());
    writer.resize(TPoint{10, 1});
    writer.cell(0, 0, at(U'日', 0x1E, true));
    writer.cell(2, 0, at(U'x'));
    EXPECT_EQ(written(writer), "<0,0>[1E]\xE6\x97\xA5x");
}

TEST_F(TerminalWriterTest, PastTheRightEdgeTheNextCellMoves) {
    TerminalWriter writer(fakeCapabilities());
    writer.resize(TPoint{4, 3});
    writer.cell(3, 0, at(U'a'));
    writer.cell(0, 1, at(U'b'));
    EXPECT_EQ(written(writer), "<0,3>[1E]a<1,0>b");
    // A wide character that would not fit is not written at all.
    writer.cell(3, 1, at(U'日', 0x1E, true));
    EXPECT_EQ(written(writer), "");
}

TEST_F(TerminalWriterTest, TheLastCellIsLeftAloneWhereWritingItWouldScroll) {
    TerminalWriter scrolling(fakeCapabilities(true));
    scrolling.resize(TPoint{4, 2});
    scrolling.cell(3, 1, at(U'z'));
    scrolling.cell(2, 1, at(U'y'));
    EXPECT_EQ(written(scrolling), "<1,2>[1E]y");
    TerminalWriter glitchFree(fakeCapabilities(false));
    glitchFree.resize(TPoint{4, 2});
    glitchFree.cell(3, 1, at(U'z'));
    EXPECT_EQ(written(glitchFree), "<1,3>[1E]z");
}

TEST_F(TerminalWriterTest, ControlCharactersAndMismatchedWidthsShowAsTheReplacement) {
    TerminalWriter writer(fakeCapabilities());
    writer.resize(TPoint{20, 1});
    const std::string replacement = "\xEF\xBF\xBD";
    // ESC, DEL and the C1 CSI never reach the terminal as themselves.
    writer.cell(0, 0, at(U'\x1B'));
    writer.cell(1, 0, at(U'\x7F'));
    writer.cell(2, 0, at(U'\x9B'));
    // A character we hold wide that the C library takes for narrow, and the other way round.
    writer.cell(3, 0, at(U'a', 0x1E, true));
    writer.cell(5, 0, at(U'日'));
    EXPECT_EQ(written(writer), "<0,0>[1E]" + replacement + replacement + replacement + replacement +
                                   " " + replacement);
}

TEST_F(TerminalWriterTest, AfterForgettingEverythingIsSetAgain) {
    TerminalWriter writer(fakeCapabilities());
    writer.resize(TPoint{10, 2});
    writer.cell(0, 0, at(U'a'));
    writer.cursor(TPoint{5, 1}, true, false);
    EXPECT_EQ(written(writer), "<0,0>[1E]a<1,5>{show}");
    writer.forget();
    writer.cell(1, 0, at(U'b'));
    writer.cursor(TPoint{5, 1}, true, false);
    EXPECT_EQ(written(writer), "<0,1>[1E]b<1,5>{show}");
}

TEST_F(TerminalWriterTest, TheCursorsShapeIsSentOnlyWhenItChanges) {
    TerminalWriter writer(fakeCapabilities());
    writer.resize(TPoint{10, 2});
    writer.cursor(TPoint{1, 1}, true, false);
    EXPECT_EQ(written(writer), "<1,1>{show}");
    writer.cursor(TPoint{1, 1}, true, false);
    EXPECT_EQ(written(writer), "");
    writer.cursor(TPoint{2, 1}, true, true);
    EXPECT_EQ(written(writer), "<1,2>{block}");
    writer.cursor(TPoint{2, 1}, false, false);
    writer.cursor(TPoint{30, 1}, true, false); // outside the screen: hidden
    EXPECT_EQ(written(writer), "{hide}");
    // Without a block cursor the normal one shows.
    TerminalCapabilities plain = fakeCapabilities();
    plain.blockCursor.clear();
    TerminalWriter noBlock(plain);
    noBlock.resize(TPoint{10, 2});
    noBlock.cursor(TPoint{0, 0}, true, true);
    EXPECT_EQ(written(noBlock), "<0,0>{show}");
}

TEST_F(TerminalWriterTest, AsciiScreensSwitchLineDrawingOnlyWhereItChanges) {
    TerminalWriter writer(fakeCapabilities(), [](const TScreenCell& cell) {
        return cell.ch == U'─' ? AsciiGlyph{'q', true} : AsciiGlyph{'a', false};
    });
    writer.resize(TPoint{10, 1});
    writer.cell(0, 0, at(U'─'));
    writer.cell(1, 0, at(U'─'));
    // A new colour may reset line drawing: it is set again where it is wanted.
    writer.cell(2, 0, at(U'─', 0x70));
    writer.cell(3, 0, at(U'x', 0x70));
    writer.cell(4, 0, at(U'日', 0x70, true));
    EXPECT_EQ(written(writer), "<0,0>[1E]{on}qq[70]{on}q{off}aa?");
}

} // namespace

namespace {

TEST_F(TerminalWriterTest, RowsMoveByTheScrollingRegion) {
    TerminalCapabilities c = fakeCapabilities();
    c.scrollRegion = [](std::string& out, int top, int bottom) {
        out += "{region " + std::to_string(top) + "-" + std::to_string(bottom) + "}";
    };
    c.scrollUp = "{up}";
    c.scrollDown = "{down}";
    TerminalWriter writer(c);
    writer.resize(TPoint{10, 8});
    ASSERT_TRUE(writer.canScroll());
    writer.moveRows(1, 6, true);
    // The cursor's place is not known afterwards: the next cell moves.
    writer.cell(0, 6, at(U'g'));
    EXPECT_EQ(written(writer), "{region 1-6}<6,0>{up}{region 0-7}<6,0>[1E]g");
    writer.moveRows(2, 5, false);
    EXPECT_EQ(written(writer), "{region 2-5}<2,0>{down}{region 0-7}");
    // Outside the screen, nothing.
    writer.moveRows(3, 8, true);
    EXPECT_EQ(written(writer), "");
    // Without a region, the terminal is asked for nothing.
    TerminalWriter plain(fakeCapabilities());
    plain.resize(TPoint{10, 8});
    EXPECT_FALSE(plain.canScroll());
    plain.moveRows(1, 6, true);
    EXPECT_EQ(written(plain), "");
}

} // namespace
