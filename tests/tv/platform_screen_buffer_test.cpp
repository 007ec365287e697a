/*
 * Checks which cells a screen buffer sends when it is flushed, and how it recognises rows that
 * only moved. A test writes cells and then collects what sendChanges hands to its callback. That
 * call also takes the cells as shown, so many tests flush once first to get the full repaint of a
 * new buffer out of the way. Later groups cover characters two columns wide, unchanged gaps that
 * are sent along, and row shifts. Shifts are found by comparing the rows written with the rows
 * last sent, so takeRowShifts runs before the flush.
 */
#include "tv/platform/screen_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One call of the sendChanges callback, comparable so that a test can check a whole sequence,
// order included.
struct Sent {
    int x;
    int y;
    TScreenCell cell;
    friend bool operator==(const Sent&, const Sent&) = default;
};

// Flushes the buffer and returns the cells in the order they were sent. The flush takes them as
// shown, so a second call straight after it returns nothing.
std::vector<Sent> changes(ScreenBuffer& buffer) {
    std::vector<Sent> sent;
    int count = buffer.sendChanges([&](int x, int y, const TScreenCell& cell) {
        sent.push_back(Sent{x, y, cell});
    });
    // The count that sendChanges returns is the number of callbacks, not of cells compared.
    EXPECT_EQ(count, static_cast<int>(sent.size()));
    return sent;
}

// Makes one cell per byte, so the text has to be ASCII; other characters need cells built by hand.
std::vector<TScreenCell> cellsOf(const std::string& text, std::uint8_t attr) {
    std::vector<TScreenCell> cells;
    for (char c : text)
        cells.push_back(TScreenCell{static_cast<std::uint8_t>(c), attr});
    return cells;
}

TEST(ScreenBuffer, FirstFlushSendsEveryCell) {
    ScreenBuffer buffer(TPoint{4, 3});
    // 4 by 3 gives 12 cells, sent although nothing was written: a new buffer cannot know what the
    // terminal shows.
    EXPECT_EQ(changes(buffer).size(), 12u);
    EXPECT_TRUE(changes(buffer).empty());
}

TEST(ScreenBuffer, OnlyChangedCellsAreSent) {
    ScreenBuffer buffer(TPoint{10, 2});
    changes(buffer);
    auto row = cellsOf("abc", 0x1E);
    buffer.write(2, 1, row.data(), 3);
    std::vector<Sent> expected = {{2, 1, {'a', 0x1E}}, {3, 1, {'b', 0x1E}}, {4, 1, {'c', 0x1E}}};
    EXPECT_EQ(changes(buffer), expected);
    // The same text again changes nothing; one new colour changes one cell.
    buffer.write(2, 1, row.data(), 3);
    EXPECT_TRUE(changes(buffer).empty());
    row[1].attr = 0x70;
    buffer.write(2, 1, row.data(), 3);
    expected = {{3, 1, {'b', 0x70}}};
    EXPECT_EQ(changes(buffer), expected);
}

TEST(ScreenBuffer, WritingBackWhatIsShownSendsNothing) {
    ScreenBuffer buffer(TPoint{5, 1});
    changes(buffer);
    auto x = cellsOf("x", 0x07);
    auto blank = cellsOf(" ", 0x07);
    buffer.write(1, 0, x.data(), 1);
    // The comparison is with the cell last sent and is made at the flush, so the x in between
    // leaves no trace. This relies on an unwritten cell being a space in colour 0x07.
    buffer.write(1, 0, blank.data(), 1);
    EXPECT_TRUE(changes(buffer).empty());
}

TEST(ScreenBuffer, WritesAreClippedToTheScreen) {
    ScreenBuffer buffer(TPoint{4, 2});
    changes(buffer);
    auto row = cellsOf("123456", 0x07);
    buffer.write(-2, 0, row.data(), 6); // "3456" is what fits
    // Starting at column 3 of 4, only the '1' fits. The next two writes name rows 2 and -1,
    // outside the two rows, and a null cell pointer writes nothing whatever the count says.
    buffer.write(3, 1, row.data(), 6);
    buffer.write(0, 2, row.data(), 6);
    buffer.write(0, -1, row.data(), 6);
    buffer.write(0, 0, nullptr, 6);
    std::vector<Sent> expected = {{0, 0, {'3', 0x07}},
                                  {1, 0, {'4', 0x07}},
                                  {2, 0, {'5', 0x07}},
                                  {3, 0, {'6', 0x07}},
                                  {3, 1, {'1', 0x07}}};
    EXPECT_EQ(changes(buffer), expected);
    EXPECT_EQ(buffer.at(3, 1).ch, U'1');
    // Reading outside the screen gives a default cell instead of failing.
    EXPECT_EQ(buffer.at(4, 1), TScreenCell{});
    EXPECT_EQ(buffer.at(-1, 0), TScreenCell{});
}

TEST(ScreenBuffer, InvalidateSendsEverythingOnce) {
    ScreenBuffer buffer(TPoint{3, 2});
    changes(buffer);
    // Nothing is written after the first flush, so the 6 cells (3 by 2) come from the invalidate
    // alone, and one flush uses it up.
    buffer.invalidate();
    EXPECT_EQ(changes(buffer).size(), 6u);
    EXPECT_TRUE(changes(buffer).empty());
}

TEST(ScreenBuffer, ResizeStartsBlankAndSendsEverything) {
    ScreenBuffer buffer(TPoint{3, 1});
    auto row = cellsOf("abc", 0x07);
    buffer.write(0, 0, row.data(), 3);
    changes(buffer);
    buffer.resize(TPoint{5, 2});
    EXPECT_EQ(buffer.size(), (TPoint{5, 2}));
    EXPECT_EQ(buffer.at(0, 0), TScreenCell{});
    // All 5 by 2 cells go out, since nothing shown at the old size counts any more.
    EXPECT_EQ(changes(buffer).size(), 10u);
    // A negative width becomes 0 while the height is kept; such a screen has no cells to send.
    buffer.resize(TPoint{-1, 4});
    EXPECT_EQ(buffer.size(), (TPoint{0, 4}));
    EXPECT_TRUE(changes(buffer).empty());
}

} // namespace

namespace {

constexpr TScreenCell blank{U' ', 0x07};
// Stands in the column to the right of a wide character and has a colour of its own.
constexpr TScreenCell half{TScreenCell::rightHalf, 0x07};

// Makes only the left cell; the caller puts a half into the next column.
TScreenCell wide(char32_t c) {
    return TScreenCell{c, 0x07, true};
}

TEST(ScreenBuffer, AWideCharacterIsSentOnceAtItsLeftCell) {
    ScreenBuffer buffer(TPoint{6, 1});
    changes(buffer);
    std::vector<TScreenCell> row = {wide(U'日'), half, {U'a', 0x07}, wide(U'本'), half};
    buffer.write(0, 0, row.data(), 5);
    // Five cells were written but only three are sent: the halves in columns 1 and 4 are covered
    // when their left cells are drawn.
    std::vector<Sent> expected = {{0, 0, wide(U'日')}, {2, 0, {U'a', 0x07}}, {3, 0, wide(U'本')}};
    EXPECT_EQ(changes(buffer), expected);
    // A changed colour of the right half alone sends the whole character again.
    row[4].attr = 0x70;
    buffer.write(0, 0, row.data(), 5);
    expected = {{3, 0, wide(U'本')}};
    EXPECT_EQ(changes(buffer), expected);
    // A full repaint, too, sends each wide character once and never its right half alone.
    buffer.invalidate();
    expected = {{0, 0, wide(U'日')}, {2, 0, {U'a', 0x07}}, {3, 0, wide(U'本')}, {5, 0, blank}};
    EXPECT_EQ(changes(buffer), expected);
}

TEST(ScreenBuffer, AHalfWhoseOtherHalfWasDrawnOverIsSentAsABlank) {
    ScreenBuffer buffer(TPoint{6, 1});
    std::vector<TScreenCell> row = {wide(U'日'), half, wide(U'本'), half};
    buffer.write(0, 0, row.data(), 4);
    changes(buffer);
    // Over the right half of 日 and the left half of 本.
    std::vector<TScreenCell> over = {{U'x', 0x1E}, {U'y', 0x1E}};
    buffer.write(1, 0, over.data(), 2);
    // Columns 0 and 3 were not written, yet they are sent: what a half shows depends on its
    // neighbour, and without it the half becomes a space.
    std::vector<Sent> expected = {
        {0, 0, blank}, {1, 0, {U'x', 0x1E}}, {2, 0, {U'y', 0x1E}}, {3, 0, blank}};
    EXPECT_EQ(changes(buffer), expected);
    // Putting them back sends the whole characters.
    buffer.write(0, 0, row.data(), 4);
    expected = {{0, 0, wide(U'日')}, {2, 0, wide(U'本')}};
    EXPECT_EQ(changes(buffer), expected);
}

// The cells that one sendChanges with a bridge gives: their columns.
std::vector<int> sentColumns(ScreenBuffer& buffer, int bridge) {
    std::vector<int> columns;
    // The bridge is the longest run of unchanged columns between two changes of a row that is
    // still sent along.
    buffer.sendChanges([&](int x, int, const TScreenCell&) { columns.push_back(x); }, bridge);
    return columns;
}

TEST(ScreenBuffer, AShortGapBetweenChangesIsSentAlongButNotALongerOne) {
    for (int bridge : {0, 1, 2, 3}) {
        SCOPED_TRACE(bridge);
        ScreenBuffer buffer(TPoint{12, 2});
        std::vector<TScreenCell> row = {{U'a', 0x07}, wide(U'日'),  half,
                                        {U'b', 0x07}, {U'c', 0x07}, {U'd', 0x07}};
        buffer.write(0, 0, row.data(), 6);
        sentColumns(buffer, 0);
        // Changes at 0, 4 and 8: 日 (two columns) and b lie between the first two, three
        // cells between the last two.
        std::vector<TScreenCell> x = {{U'x', 0x1E}};
        for (int at : {0, 4, 8}) {
            buffer.write(at, 0, x.data(), 1);
        }
        std::vector<int> expected = {0};
        // Both gaps are three columns wide, 1 to 3 and 5 to 7, so only a bridge of 3 spans them.
        // The first gap gives just two callbacks, because the wide character covers columns 1 and
        // 2, but it is still measured in columns.
        if (bridge >= 3) {
            expected.insert(expected.end(), {1, 3});
        }
        expected.push_back(4);
        if (bridge >= 3) {
            expected.insert(expected.end(), {5, 6, 7});
        }
        // Columns 9 to 11 stay unsent even with a bridge of 3, as no further change follows them.
        expected.push_back(8);
        EXPECT_EQ(sentColumns(buffer, bridge), expected);
        // Nothing more to send, and the other row was never touched.
        EXPECT_TRUE(sentColumns(buffer, bridge).empty());
    }
}

TEST(ScreenBuffer, AWideCharacterInTheLastColumnIsABlank) {
    ScreenBuffer buffer(TPoint{3, 1});
    changes(buffer);
    std::vector<TScreenCell> row = {{U'a', 0x07}, {U'b', 0x07}, wide(U'日')};
    buffer.write(0, 0, row.data(), 3);
    std::vector<Sent> expected = {{0, 0, {U'a', 0x07}}, {1, 0, {U'b', 0x07}}};
    EXPECT_EQ(changes(buffer), expected); // the blank that it shows was already there
    // The buffer keeps the cell as written; the blank is put in its place only for sending.
    EXPECT_EQ(buffer.at(2, 0), wide(U'日'));
}

} // namespace

namespace {

// A screen of rows of one letter each ("abcde..."), sent.
ScreenBuffer lettered(int columns, const std::string& rows) {
    ScreenBuffer buffer(TPoint{columns, static_cast<int>(rows.size())});
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        std::vector<TScreenCell> row(static_cast<std::size_t>(columns),
                                     TScreenCell{static_cast<char32_t>(rows[y]), 0x07});
        buffer.write(0, y, row.data(), columns);
    }
    // Takes the rows as shown, which gives takeRowShifts something to compare with.
    buffer.sendChanges([](int, int, const TScreenCell&) {});
    return buffer;
}

// Writes a new screen without sending it, so the buffer then differs from what is shown.
void writeRows(ScreenBuffer& buffer, int columns, const std::string& rows) {
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        std::vector<TScreenCell> row(static_cast<std::size_t>(columns),
                                     TScreenCell{static_cast<char32_t>(rows[y]), 0x07});
        buffer.write(0, y, row.data(), columns);
    }
}

// Flushes and lists the rows sent. A row holds one letter throughout, so if it changes, column 0
// changes too and can stand for the whole row.
std::vector<int> sentRows(ScreenBuffer& buffer) {
    std::vector<int> rows;
    buffer.sendChanges([&](int x, int y, const TScreenCell&) {
        if (x == 0) {
            rows.push_back(y);
        }
    });
    return rows;
}

TEST(ScreenBufferShifts, ALineScrolledUpIsOneShiftAndTheFreedRowIsSentAgain) {
    ScreenBuffer buffer = lettered(4, "Mabcdefs");
    // Rows 1 to 6 of a list scroll by one: b..f move up, g comes in at the bottom.
    writeRows(buffer, 4, "Mbcdefgs");
    // The argument is the least number of moved rows that makes a shift. Here new rows 1 to 5
    // equal old rows 2 to 6, a run of five; the shift spans 1 to 6 because it includes the row the
    // last letter came from.
    const auto shifts = buffer.takeRowShifts(3);
    ASSERT_EQ(shifts.size(), 1u);
    EXPECT_EQ(shifts[0].top, 1);
    EXPECT_EQ(shifts[0].bottom, 6);
    EXPECT_TRUE(shifts[0].up);
    // Taking a shift also moves the rows in the buffer's record of what is shown, so the caller
    // has to carry it out on the terminal. Only row 6, the new g, is left to send.
    EXPECT_EQ(sentRows(buffer), std::vector<int>{6});
}

TEST(ScreenBufferShifts, ALineScrolledDownIsOneShiftToo) {
    ScreenBuffer buffer = lettered(3, "Mbcdefgs");
    writeRows(buffer, 3, "Mabcdefs");
    const auto shifts = buffer.takeRowShifts(3);
    ASSERT_EQ(shifts.size(), 1u);
    EXPECT_EQ(shifts[0].top, 1);
    EXPECT_EQ(shifts[0].bottom, 6);
    EXPECT_FALSE(shifts[0].up);
    // Rows 2 to 6 now hold old rows 1 to 5, so the freed row is the top one.
    EXPECT_EQ(sentRows(buffer), std::vector<int>{1});
}

TEST(ScreenBufferShifts, ShortRunsAndRowsThatDidNotChangeAreNoShift) {
    // Two rows moved: fewer than asked for.
    ScreenBuffer twoRows = lettered(2, "abcdef");
    writeRows(twoRows, 2, "abdxef");
    // Only d turns up in another row, 2 instead of 3, and x is new. The run is too short, so both
    // rows go out as ordinary changes.
    EXPECT_TRUE(twoRows.takeRowShifts(3).empty());
    EXPECT_EQ(sentRows(twoRows), (std::vector<int>{2, 3}));
    // Equal rows that stay where they are look shifted, but nothing changed.
    ScreenBuffer blank = lettered(2, "aaaaaa");
    writeRows(blank, 2, "aaaaaa");
    EXPECT_TRUE(blank.takeRowShifts(3).empty());
    // After a full repaint is asked for, nothing is taken as shown.
    ScreenBuffer repainted = lettered(2, "abcdef");
    writeRows(repainted, 2, "bcdeff");
    // Rows 0 to 4 now hold what rows 1 to 5 showed, a run long enough for a shift; the invalidate
    // alone rules it out.
    repainted.invalidate();
    EXPECT_TRUE(repainted.takeRowShifts(3).empty());
}

} // namespace
