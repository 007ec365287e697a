/*
 * Drives a status line with scripted keys and mouse events on an in-memory screen, then compares
 * the drawn row, its attributes and the commands that reached the application. Events are only
 * queued by the push calls and take effect in pump(), so expectations follow it. The fixture's
 * line has two definitions, chosen by the help context of the focused view; a recorder in a window
 * supplies that context and catches the keys the line lets through. The click tests use a single
 * definition of three items on screens of different widths, where the column arithmetic decides
 * what is shown.
 */
#include "tests/support/app_harness.h"

#include "tv/keys.h"
#include "tv/status_line.h"
#include "tv/window.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint16_t cmSave = 209;

class THintStatusLine : public TStatusLine {
public:
    using TStatusLine::TStatusLine;
    std::string hint(std::uint16_t) override { return "Wrenquill"; }
};

TStatusLine* makeStatusLine(TRect r) {
    // Only the bottom row is kept: on 20 rows r.b.y is 20, so the line lies on row 19, which the
    // tests read.
    r.a.y = r.b.y - 1;
    std::vector<TStatusDef> defs;
    // Help contexts 0 to 9. The item with empty text takes no columns and only binds F10 to
    // cmMenu.
    defs.push_back(TStatusDef(0, 9) + TStatusItem("~F2~ Save", kbF2, cmSave) +
                   TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) + TStatusItem("", kbF10, cmMenu));
    defs.push_back(TStatusDef(10, 0xFFFF) + TStatusItem("~F1~ Help", kbF1, cmHelp));
    return new THintStatusLine(r, std::move(defs));
}

TProgInit withStatusLine() {
    TProgInit init;
    init.createStatusLine = makeStatusLine;
    return init;
}

// Lower case is an item at rest, upper case the pressed one; h and H mark the part between tildes,
// x a disabled item.
const std::map<std::uint8_t, char> kLetters = {
    {0x70, 'n'}, {0x78, 'x'}, {0x74, 'h'}, {0x20, 'S'}, {0x24, 'H'},
};

class StatusLineTest : public ::testing::Test {
protected:
    TestApp app{60, 20, withStatusLine()};
    MemoryPlatform& screen = app.screen;

    // The context picks the definition under test: 0 gives the Save and Exit items, 12 the Help
    // item.
    KeyRecorder* addRecorder(std::uint16_t context) {
        auto* w = new TWindow(TRect(5, 2, 45, 12), "W", 1);
        auto* r = new KeyRecorder(TRect(1, 1, 39, 9), context);
        w->insert(r);
        app.insertWindow(w);
        return r;
    }
};

TEST_F(StatusLineTest, ItemsThenTheHintAfterASeparator) {
    app.idle();
    app.flushScreen();
    // The items take 9 + 12 = 21 columns, so the separator stands in column 21 and the hint starts
    // in column 23.
    EXPECT_EQ(screen.rowText(19, 0, 34), " F2 Save  Alt-X Exit │ Wrenquill  ");
    EXPECT_EQ(attrLetters(screen, 19, kLetters, 0, 22), "nhhnnnnnnnhhhhhnnnnnnn");
}

TEST_F(StatusLineTest, KeyOfAnItemBecomesItsCommand) {
    KeyRecorder* r = addRecorder(0);
    screen.pushKey(kbF2);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmSave}));
    EXPECT_TRUE(r->keys.empty());
}

TEST_F(StatusLineTest, DefinitionsAddedLaterLeaveTheShownItemsSound) {
    addRecorder(0);
    // Enough new definitions to move the list in memory.
    for (std::uint16_t c = 100; c < 164; ++c) {
        // Contexts 100 to 163 leave out the current 0, so the first definition must stay the shown
        // one even after the vector has reallocated and its elements have new addresses.
        TProgram::statusLine->defs.push_back(TStatusDef(c, c) + TStatusItem("~X~", kbF9, c));
    }
    screen.pushKey(kbF2);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmSave}));
    EXPECT_EQ(screen.rowText(19, 0, 15), " F2 Save  Alt-X");
}

TEST_F(StatusLineTest, KeyOfADisabledCommandPassesOnAsAKey) {
    KeyRecorder* r = addRecorder(0);
    TView::disableCommand(cmSave);
    screen.pushKey(kbF2);
    app.pump();
    EXPECT_TRUE(app.commands.empty());
    EXPECT_EQ(r->keys, (std::vector<std::uint16_t>{kbF2}));
    // And the item is drawn dimmed once idle has told the views.
    EXPECT_EQ(attrLetters(screen, 19, kLetters, 0, 9), "xxxxxxxxx");
}

TEST_F(StatusLineTest, HiddenItemIsAKeyBindingOnly) {
    screen.pushKey(kbF10);
    screen.pushKey(kbEsc);
    app.pump();
    // F10 became cmMenu, which the (empty) menu bar took; nothing reached the application.
    EXPECT_TRUE(app.commands.empty());
    EXPECT_EQ(screen.rowText(19, 0, 10), " F2 Save  ");
}

TEST_F(StatusLineTest, ShowsTheDefinitionOfTheFocusedHelpContext) {
    addRecorder(12);
    app.idle();
    app.flushScreen();
    EXPECT_EQ(screen.rowText(19, 0, 22), " F1 Help │ Wrenquill  ");
    screen.pushKey(kbF1);
    screen.pushKey(kbF2); // not bound in this context
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmHelp}));
}

TEST_F(StatusLineTest, MouseReleaseOnAnItemIssuesIt) {
    screen.pushMouseDown({3, 19});
    screen.pushMouseUp({3, 19});
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmSave}));
}

TEST_F(StatusLineTest, MouseReleaseOnADisabledItemIssuesNothing) {
    TView::disableCommand(cmSave);
    screen.pushMouseDown({3, 19});
    screen.pushMouseUp({3, 19});
    app.pump();
    EXPECT_TRUE(app.commands.empty());
    // The same click works once the command is enabled, which shows that the disabled state alone
    // held it back.
    TView::enableCommand(cmSave);
    screen.pushMouseDown({3, 19});
    screen.pushMouseUp({3, 19});
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmSave}));
}

TEST_F(StatusLineTest, MouseReleasedOffTheItemsDoesNothing) {
    screen.pushMouseDown({3, 19});
    // The release decides, not the press: column 40 is past both items, which end at column 20.
    screen.pushMouseMove({40, 19});
    screen.pushMouseUp({40, 19});
    app.pump();
    EXPECT_TRUE(app.commands.empty());
}

TEST_F(StatusLineTest, PressedItemIsHighlighted) {
    screen.pushMouseDown({12, 19});
    // Set inside the queued action, so the test fails if the action never runs and its
    // expectations are skipped.
    bool checked = false;
    // Queued between press and release, this looks at the line while the button is still down.
    // Column 12 belongs to the Exit item, columns 9 to 20.
    screen.pushAction([&] {
        app.flushScreen();
        EXPECT_EQ(attrLetters(screen, 19, kLetters, 9, 12), "SHHHHHSSSSSS");
        checked = true;
    });
    screen.pushMouseUp({50, 19});
    app.pump();
    EXPECT_TRUE(checked);
    EXPECT_EQ(attrLetters(screen, 19, kLetters, 9, 12), "nhhhhhnnnnnn");
}

// Three items of 9, 9 and 12 columns: 30 columns in all.
constexpr std::uint16_t cmOpen = 210;
constexpr std::uint16_t cmLeave = 211;

TProgInit withThreeItems() {
    TProgInit init;
    init.createStatusLine = [](TRect r) {
        r.a.y = r.b.y - 1;
        TStatusDef def(0, 0xFFFF);
        // operator+ adds to def itself, so its result can be dropped and def moved into the line
        // afterwards.
        def + TStatusItem("~F2~ Save", kbF2, cmSave) + TStatusItem("~F3~ Open", kbF3, cmOpen) +
            TStatusItem("~Alt-X~ Exit", kbAltX, cmLeave);
        return new THintStatusLine(r, std::move(def));
    };
    return init;
}

std::vector<std::uint16_t> clickAt(TestApp& app, int x) {
    // Earlier commands are dropped first, so the result holds just what this click issued; an
    // empty list means none.
    app.commands.clear();
    app.screen.pushClick({x, app.size.y - 1});
    app.pump();
    return app.commands;
}

struct ClickCase {
    int column;
    std::vector<std::uint16_t> issued;
};

TEST(StatusLineClicks, TheFirstAndTheLastColumnOfEachItemBelongToIt) {
    TestApp app(60, 20, withThreeItems());
    // " F2 Save " 0-8, " F3 Open " 9-17, " Alt-X Exit " 18-29, then the hint.
    const std::vector<ClickCase> cases = {{0, {cmSave}},  {8, {cmSave}},   {9, {cmOpen}},
                                          {17, {cmOpen}}, {18, {cmLeave}}, {29, {cmLeave}},
                                          {30, {}},       {59, {}}};
    for (const ClickCase& c : cases) {
        EXPECT_EQ(clickAt(app, c.column), c.issued) << "column " << c.column;
    }
}

TEST(StatusLineClicks, ItemsThatExactlyFillTheLineAreAllShownAndClickable) {
    TestApp app(30, 10, withThreeItems());
    app.pump();
    // No room is left for the separator and the hint.
    EXPECT_EQ(app.screen.rowText(9), " F2 Save  F3 Open  Alt-X Exit ");
    EXPECT_EQ(clickAt(app, 29), std::vector<std::uint16_t>{cmLeave});
    EXPECT_EQ(clickAt(app, 0), std::vector<std::uint16_t>{cmSave});
}

TEST(StatusLineClicks, AnItemThatDoesNotFitIsNeitherShownNorClickable) {
    // One column short: the last item would need 18 + 12 = 30. The separator, a space and the nine
    // letters of the hint fill the remaining 11 exactly.
    TestApp app(29, 10, withThreeItems());
    app.pump();
    // The hint takes the room the last item could not.
    EXPECT_EQ(app.screen.rowText(9), " F2 Save  F3 Open │ Wrenquill");
    for (int x : {18, 23, 28}) {
        EXPECT_EQ(clickAt(app, x), std::vector<std::uint16_t>{}) << "column " << x;
    }
    // Its key still works: only what is shown is missing.
    app.commands.clear();
    app.screen.pushKey(kbAltX);
    app.pump();
    EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmLeave});
}

} // namespace
