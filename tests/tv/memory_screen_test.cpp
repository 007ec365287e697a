#include "app_harness.h"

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
    EXPECT_THROW(screen.waitEvent(e, -1), MemoryPlatform::ScriptExhausted);
}

TEST(MemoryScreen, RowsAreReadBackAsUtf8OfTheGlyphs) {
    MemoryPlatform screen(6, 2);
    TScreenCell cells[4] = {{0xC9, 0x1F}, {0xCD, 0x1F}, {'A', 0x1E}, {0xB0, 0x71}};
    screen.writeRow(1, 1, cells, 4);
    screen.writeRow(4, 0, cells, 4); // clipped at the right edge
    EXPECT_EQ(screen.rowText(1), " ╔═A░ ");
    EXPECT_EQ(screen.rowText(0), "    ╔═");
    EXPECT_EQ(screen.rectText(1, 0, 3, 2), "   \n╔═A");
    EXPECT_EQ(screen.attrAt(3, 1), 0x1E);
    EXPECT_EQ(screen.glyphAt(4, 1), 0xB0);
}

TEST(MemoryScreen, RunProgramIsScriptedAndTheScreenHandedOver) {
    TestApp app(40, 12);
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
    EXPECT_EQ(screen.screenSize(), (TPoint{20, 5}));
    TEvent e;
    ASSERT_TRUE(screen.waitEvent(e, -1));
    EXPECT_EQ(e.what, evCommand);
    EXPECT_EQ(e.message.command, cmScreenChanged);
    EXPECT_EQ(screen.screenSize(), (TPoint{30, 8}));
}

} // namespace
