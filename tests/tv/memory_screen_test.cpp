/*
 * Tests the in-memory screen platform: scripted events go in, and a grid of cells is read back.
 * The push calls queue steps, and waitEvent takes them off in order, moving a fake clock when a
 * timed wait finds nothing. The drawing tests write cells with writeRow and compare them as text,
 * glyphs and attributes. One test goes through the application harness to check how an outside
 * program is run.
 */
#include "tests/support/app_harness.h"

#include "tv/keys.h"
#include "tv/platform/memory_platform.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryScreen, ScriptedEventsComeBackInOrder) {
    MemoryPlatform screen(20, 5);
    screen.pushKey(kbRight, kbShift);
    screen.pushText("a");
    screen.pushCommand(cmQuit);
    TEvent e;
    ASSERT_TRUE(screen.waitEvent(e, -1));
    EXPECT_EQ(e.what, evKeyDown);
    EXPECT_EQ(e.keyDown.keyCode, kbRight);
    EXPECT_EQ(e.keyDown.controlKeyState, kbShift);
    ASSERT_TRUE(screen.waitEvent(e, -1));
    EXPECT_EQ(e.keyDown.keyCode, 'a');
    EXPECT_EQ(e.keyDown.charCode, 'a');
    ASSERT_TRUE(screen.waitEvent(e, 0));
    EXPECT_EQ(e.what, evCommand);
    EXPECT_EQ(e.message.command, cmQuit);
}

TEST(MemoryScreen, EmptyScriptTimesOutOnTheFakeClockOrEndsTheTest) {
    MemoryPlatform screen(20, 5);
    TEvent e;
    std::uint64_t before = screen.clockMs();
    EXPECT_FALSE(screen.waitEvent(e, 250));
    EXPECT_EQ(screen.clockMs() - before, 250u);
    // A wait of -1 has no time limit, so on an empty script it could never end. The exception
    // makes a script that is too short fail instead of hang.
    EXPECT_THROW(screen.waitEvent(e, -1), MemoryPlatform::ScriptExhausted);
}

TEST(MemoryScreen, RowsAreReadBackAsUtf8OfTheGlyphs) {
    MemoryPlatform screen(6, 2);
    TScreenCell cells[4] = {{U'╔', 0x1F}, {U'═', 0x1F}, {'A', 0x1E}, {U'░', 0x71}};
    screen.writeRow(1, 1, cells, 4);
    screen.writeRow(4, 0, cells, 4); // clipped at the right edge
    EXPECT_EQ(screen.rowText(1), " ╔═A░ ");
    EXPECT_EQ(screen.rowText(0), "    ╔═");
    // The arguments are column, row, width and height: columns 1 to 3 of rows 0 and 1, joined by a
    // newline with none at the end.
    EXPECT_EQ(screen.rectText(1, 0, 3, 2), "   \n╔═A");
    EXPECT_EQ(screen.attrAt(3, 1), 0x1E);
    EXPECT_EQ(screen.charAt(4, 1), U'░');
    EXPECT_EQ(screen.glyphAt(4, 1), 0xB0);
    EXPECT_EQ(screen.glyphAt(3, 1), 'A');
}

TEST(MemoryScreen, WideCharactersReadBackOnceAndCutHalvesAsBlanks) {
    MemoryPlatform screen(6, 1);
    const TScreenCell half{TScreenCell::rightHalf, 0x07};
    TScreenCell cells[6] = {{U'日', 0x07, true}, half, {U'a', 0x07},
                            {U'本', 0x07, true}, half, {U'語', 0x07, true}};
    screen.writeRow(0, 0, cells, 6);
    EXPECT_EQ(screen.rowText(0), "日a本 "); // no room for the right half of 語
    EXPECT_EQ(screen.rowText(0, 2, 3), "a本");
    EXPECT_EQ(screen.charAt(4, 0), TScreenCell::rightHalf);
    EXPECT_EQ(screen.glyphAt(0, 0), 0); // 日 has no code page 437 byte
    TScreenCell x{U'x', 0x1E};
    // Overwriting one half of a wide character blanks the other, so column 0 turns into a space
    // and loses its wide flag.
    screen.writeRow(1, 0, &x, 1); // over the right half of 日
    EXPECT_EQ(screen.rowText(0), " xa本 ");
    EXPECT_EQ(screen.charAt(0, 0), U' ');
    EXPECT_FALSE(screen.cellAt(0, 0).wide);
}

TEST(MemoryScreen, TypedTextArrivesAsCharacters) {
    MemoryPlatform screen(20, 5);
    // Seven bytes give four characters: sequences of one, two and three bytes, then a lone A9,
    // which is not valid UTF-8 and comes back as U+00A9.
    screen.pushText("a\xC3\xA9\xE6\x97\xA5\xA9");
    const std::vector<std::pair<std::uint16_t, char32_t>> expected = {
        {'a', U'a'}, {kbNoKey, U'é'}, {kbNoKey, U'日'}, {kbNoKey, U'©'}};
    for (auto [keyCode, character] : expected) {
        TEvent e;
        ASSERT_TRUE(screen.waitEvent(e, 0));
        EXPECT_EQ(e.what, evKeyDown);
        EXPECT_EQ(e.keyDown.keyCode, keyCode);
        EXPECT_EQ(e.keyDown.character, character);
    }
    EXPECT_EQ(screen.pendingEvents(), 0u);
}

TEST(MemoryScreen, RunProgramIsScriptedAndTheScreenHandedOver) {
    TestApp app(40, 12);
    // The runner returns 3 only for two arguments, so the status also proves that both strings
    // were handed on.
    app.screen.programRunner = [](const std::vector<std::string>& argv) {
        return argv.size() == 2 ? 3 : 0;
    };
    int status = app.runProgram({"editor", "letter.txt"});
    EXPECT_EQ(status, 3);
    ASSERT_EQ(app.screen.programsRun.size(), 1u);
    EXPECT_EQ(app.screen.programsRun[0], (std::vector<std::string>{"editor", "letter.txt"}));
    EXPECT_EQ(app.screen.suspendCount, 1);
    EXPECT_EQ(app.screen.resumeCount, 1);
}

TEST(MemoryScreen, ResizeStepChangesTheSizeWhenReached) {
    MemoryPlatform screen(20, 5);
    screen.pushResize(30, 8);
    // Queuing the resize changes nothing yet; the new size holds once waitEvent takes the step.
    EXPECT_EQ(screen.screenSize(), (TPoint{20, 5}));
    TEvent e;
    ASSERT_TRUE(screen.waitEvent(e, -1));
    EXPECT_EQ(e.what, evCommand);
    EXPECT_EQ(e.message.command, cmScreenChanged);
    EXPECT_EQ(screen.screenSize(), (TPoint{30, 8}));
}

} // namespace
