/*
 * Drives a menu bar, its drop-down boxes and a nested submenu with scripted keys and mouse events.
 * A test queues its input first, and app.pump() then works through it, so a menu opens and closes
 * within that one call. What an open menu looks like is therefore checked by actions queued
 * between two inputs. Chosen commands are collected in app.commands, while cell text and colours
 * show which box is open and which item is highlighted.
 */
#include "tests/support/app_harness.h"

#include "tv/keys.h"
#include "tv/menu.h"
#include "tv/menu_bar.h"
#include "tv/menu_box.h"
#include "tv/sub_menu.h"
#include "tv/window.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint16_t cmAbout = 100;
constexpr std::uint16_t cmOpen = 200;
constexpr std::uint16_t cmSend = 201;
constexpr std::uint16_t cmReply = 202;
constexpr std::uint16_t cmReplySender = 203;

// Builds the bar for the fixture, cutting the rectangle it is given to one row. The + operator
// appends to its left operand, which is why its result can be dropped and file and messages moved
// into the menu afterwards. Tildes enclose the hot letter of a name.
TMenuBar* makeMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    auto file = std::make_unique<TSubMenu>("~F~ile", kbAltF);
    *file + std::make_unique<TMenuItem>("~O~pen mailbox", cmOpen, kbF3, hcNoContext, "F3") +
        std::make_unique<TMenuItem>("~S~end mail", cmSend, kbF4, hcNoContext, "F4") + newLine() +
        std::make_unique<TMenuItem>("~A~bout Wrenquill", cmAbout, kbShiftF1, hcNoContext,
                                    "Shift-F1") +
        std::make_unique<TMenuItem>("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt-X");
    auto messages = std::make_unique<TSubMenu>("~M~essages", kbAltM);
    *messages + std::make_unique<TMenuItem>("~R~eply", cmReply, kbAltR, hcNoContext, "Alt-R") +
        std::make_unique<TMenuItem>("Reply to ~S~ender", cmReplySender, kbAltS, hcNoContext,
                                    "Alt-S");
    auto menu = std::make_unique<TMenu>();
    *menu + std::move(file) + std::move(messages);
    return new TMenuBar(r, std::move(menu));
}

TProgInit withMenu() {
    TProgInit init;
    init.createMenuBar = makeMenuBar;
    return init;
}

// Maps attribute bytes to letters so that attrLetters can turn a stretch of a row into a string. A
// whole highlight is then one comparison: nSHS reads as normal, selected, selected hot letter,
// selected.
const std::map<std::uint8_t, char> kLetters = {
    {0x70, 'n'}, // normal
    {0x78, 'x'}, // disabled
    {0x74, 'h'}, // hot letter
    {0x20, 'S'}, // selected
    {0x28, 'X'}, // selected disabled
    {0x24, 'H'}, // selected hot letter
    {0x71, 'd'}, // desktop
    {0x08, 's'}, // shadow
};

class MenuTest : public ::testing::Test {
protected:
    TestApp app{80, 25, withMenu()};
    // Refers into app, so it has to be declared after it: members are initialised in order of
    // declaration.
    MemoryPlatform& screen = app.screen;

    // Queues a check at this point of the script, to run after the inputs pushed before it and
    // ahead of those pushed later. It flushes first so that the cells show the menu's current
    // state. The function is copied because it runs after this call has returned; test locals it
    // refers to must live until the script has been played.
    void checkWhileOpen(const std::function<void()>& check) {
        screen.pushAction([this, check] {
            app.flushScreen();
            check();
        });
    }
};

TEST_F(MenuTest, BarShowsItemsFromColumnOne) {
    app.flushScreen();
    EXPECT_EQ(screen.rowText(0, 0, 18), "  File  Messages  ");
    // File takes columns 1 to 6 and Messages 7 to 16, each with a blank on either side of its
    // name, so the hot letters are at columns 2 and 8.
    EXPECT_EQ(attrLetters(screen, 0, kLetters, 0, 18), "nnhnnnnnhnnnnnnnnn");
}

TEST_F(MenuTest, F10HighlightsTheFirstItemAndEscCloses) {
    screen.pushKey(kbF10);
    checkWhileOpen([&] {
        EXPECT_EQ(attrLetters(screen, 0, kLetters, 0, 18), "nSHSSSSnhnnnnnnnnn");
        EXPECT_EQ(screen.rowText(1, 0, 4), "░░░░"); // nothing dropped yet
    });
    screen.pushKey(kbEsc);
    app.pump();
    EXPECT_EQ(attrLetters(screen, 0, kLetters, 0, 18), "nnhnnnnnhnnnnnnnnn");
    EXPECT_TRUE(app.commands.empty());
}

TEST_F(MenuTest, AltLetterDropsTheBoxUnderItsItem) {
    screen.pushKey(kbAltF);
    checkWhileOpen([&] {
        // The box is as wide as its longest line: "About Wrenquill" (15), two blanks and
        // "Shift-F1" (8) make 25, and three columns on each side for margin, frame and padding
        // give 31.
        EXPECT_EQ(screen.rowText(1, 1, 31), " ┌───────────────────────────┐ ");
        EXPECT_EQ(screen.rowText(2, 1, 31), " │ Open mailbox           F3 │ ");
        EXPECT_EQ(screen.rowText(3, 1, 31), " │ Send mail              F4 │ ");
        EXPECT_EQ(screen.rowText(4, 1, 31), " ├───────────────────────────┤ ");
        EXPECT_EQ(screen.rowText(5, 1, 31), " │ About Wrenquill  Shift-F1 │ ");
        EXPECT_EQ(screen.rowText(6, 1, 31), " │ Exit" + std::string(16, ' ') + "Alt-X │ ");
        EXPECT_EQ(screen.rowText(7, 1, 31), " └───────────────────────────┘ ");
        // The first item is highlighted from column 2 to width-3, hot letter in red.
        EXPECT_EQ(attrLetters(screen, 2, kLetters, 1, 31), "nnSHSSSSSSSSSSSSSSSSSSSSSSSSSnn");
        EXPECT_EQ(attrLetters(screen, 3, kLetters, 1, 31), "nnnhnnnnnnnnnnnnnnnnnnnnnnnnnnn");
        // The box casts a shadow.
        EXPECT_EQ(attrLetters(screen, 3, kLetters, 32, 3), "ssd");
    });
    screen.pushKey(kbEsc);
    app.pump();
    EXPECT_EQ(screen.rowText(2, 1, 4), "░░░░");
}

TEST_F(MenuTest, ArrowsSkipSeparatorsAndEnterChooses) {
    screen.pushKey(kbAltF);
    screen.pushKey(kbDown);
    // The first Down goes from Open to Send, the second passes over the separator line to About.
    screen.pushKey(kbDown);
    screen.pushKey(kbEnter);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmAbout}));
}

TEST_F(MenuTest, UpWrapsFromTheFirstToTheLastItem) {
    screen.pushKey(kbAltF);
    screen.pushKey(kbUp);
    screen.pushKey(kbEnter);
    // Up from Open lands on Exit, whose cmQuit ends the run, so the result of runScript is tested
    // rather than the command list.
    EXPECT_FALSE(app.runScript()); // Exit ended the program
}

TEST_F(MenuTest, PlainLetterChoosesAtOnce) {
    screen.pushKey(kbAltF);
    screen.pushKey('s');
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmSend}));
}

TEST_F(MenuTest, RightMovesToTheNeighbouringMenu) {
    screen.pushKey(kbAltF);
    screen.pushKey(kbRight);
    checkWhileOpen([&] {
        EXPECT_EQ(screen.rowText(1, 7, 3), " ┌─");
        EXPECT_EQ(screen.rowText(2, 7, 12), " │ Reply    ");
        // The Messages box starts at column 7, so columns 1 to 4 can show the desktop again only
        // if the File box was removed.
        EXPECT_EQ(screen.rowText(2, 1, 4), "░░░░"); // the File box is gone
    });
    screen.pushKey(kbEnter);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmReply}));
}

TEST_F(MenuTest, MenuRemembersTheLastItem) {
    screen.pushKey(kbAltF);
    screen.pushKey(kbDown);
    screen.pushKey(kbEsc);
    // Reopening File highlights Send mail, where the last visit ended. Without that memory Enter
    // would give cmOpen.
    screen.pushKey(kbAltF);
    screen.pushKey(kbEnter);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmSend}));
}

TEST_F(MenuTest, ShortcutWorksWhileTheMenuIsClosed) {
    screen.pushKey(kbF3);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmOpen}));
}

TEST_F(MenuTest, MouseClickOnTheBarOpensAndClickOnAnItemChooses) {
    // Column 9 lies within Messages. The release on the same item leaves the box open; the second
    // click, on row 3, picks the second item.
    screen.pushClick({9, 0});
    checkWhileOpen([&] { EXPECT_EQ(screen.rowText(3, 7, 20), " │ Reply to Sender  "); });
    screen.pushClick({12, 3});
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmReplySender}));
}

TEST_F(MenuTest, PressDragReleaseChooses) {
    // The button stays down from File on the bar across Open on row 2 to Send on row 3; the
    // release decides, not the items passed on the way.
    screen.pushMouseDown({2, 0});
    screen.pushMouseMove({5, 2});
    screen.pushMouseMove({5, 3});
    screen.pushMouseUp({5, 3});
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmSend}));
}

TEST_F(MenuTest, ClickOutsideClosesEverything) {
    screen.pushKey(kbAltF);
    screen.pushClick({60, 15});
    app.pump();
    EXPECT_TRUE(app.commands.empty());
    EXPECT_EQ(screen.rowText(2, 1, 4), "░░░░");
    EXPECT_EQ(attrLetters(screen, 0, kLetters, 0, 7), "nnhnnnn");
}

// Adds a focused view that records keys and disables cmReply. This tells a shortcut that was
// swallowed from one that went on to the window.
class DisabledMenuTest : public MenuTest {
protected:
    // Set in SetUp and handed to the window by insert; the fixture never deletes it.
    KeyRecorder* recorder = nullptr;

    void SetUp() override {
        auto* w = new TWindow(TRect(20, 5, 60, 15), "W", 1);
        // Relative to the window: the window is 40 by 10, so this fills the inside of its frame.
        recorder = new KeyRecorder(TRect(1, 1, 39, 9));
        w->insert(recorder);
        app.insertWindow(w);
        // Called without an object, so it changes command state shared by the views rather than a
        // single menu item.
        TView::disableCommand(cmReply);
        app.idle();
    }
};

TEST_F(DisabledMenuTest, DisabledItemIsDimmedAndCannotBeChosen) {
    screen.pushKey(kbAltM);
    checkWhileOpen([&] {
        // From column 8 come the frame and then the highlight. The R at column 10 is X like the
        // rest: a disabled item shows no separate hot letter. On the next row the hot S of Sender
        // is at column 19, beyond the ten columns read.
        EXPECT_EQ(attrLetters(screen, 2, kLetters, 8, 10), "nXXXXXXXXX");
        EXPECT_EQ(attrLetters(screen, 3, kLetters, 8, 10), "nnnnnnnnnn");
    });
    screen.pushKey(kbEnter);
    screen.pushKey('r');
    checkWhileOpen([&] {
        // Still open, still on the disabled item.
        EXPECT_EQ(screen.rowText(2, 7, 12), " │ Reply    ");
        EXPECT_EQ(attrLetters(screen, 2, kLetters, 9, 3), "XXX");
    });
    screen.pushKey(kbEsc);
    app.pump();
    EXPECT_TRUE(app.commands.empty());
}

TEST_F(DisabledMenuTest, ShortcutOfADisabledCommandIsSwallowed) {
    screen.pushKey(kbAltR);
    screen.pushKey(kbAltS);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmReplySender}));
    // The recorder saw nothing, so the disabled Alt-R was used up by the menu bar although it
    // issued no command.
    EXPECT_TRUE(recorder->keys.empty());
    // A key no menu item uses still reaches the focused view.
    screen.pushKey('q');
    app.pump();
    EXPECT_EQ(recorder->keys, (std::vector<std::uint16_t>{'q'}));
}

TEST_F(DisabledMenuTest, ShortcutFiresOnceEnabledAgain) {
    TView::enableCommand(cmReply);
    screen.pushKey(kbAltR);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmReply}));
}

} // namespace

namespace {

// Builds a bar with one menu whose first item is itself a submenu. Colours has no shortcut key, so
// the tests open it from within the Options box.
TMenuBar* makeNestedMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    auto colours = std::make_unique<TSubMenu>("~C~olours", kbNoKey);
    *colours + std::make_unique<TMenuItem>("~R~ed", 300, kbNoKey) +
        std::make_unique<TMenuItem>("~B~lue", 301, kbNoKey);
    auto options = std::make_unique<TSubMenu>("~O~ptions", kbAltO);
    *options + std::move(colours) + std::make_unique<TMenuItem>("~Q~uiet", 302, kbNoKey);
    auto menu = std::make_unique<TMenu>();
    *menu + std::move(options);
    return new TMenuBar(r, std::move(menu));
}

class NestedMenuTest : public ::testing::Test {
protected:
    // The second member of TProgInit is the menu bar factory; the other two are left empty.
    TestApp app{80, 25, TProgInit{{}, makeNestedMenuBar, {}}};
    MemoryPlatform& screen = app.screen;
};

TEST_F(NestedMenuTest, SubmenuItemShowsAnArrowAndOpensBelowIt) {
    // Rows are collected while the script runs and compared after pump; four entries also prove
    // that every action was reached.
    std::vector<std::string> rows;
    screen.pushKey(kbAltO);
    screen.pushAction([&] {
        app.flushScreen();
        rows.push_back(screen.rowText(2, 1, 16));
    });
    screen.pushKey(kbEnter);
    screen.pushAction([&] {
        app.flushScreen();
        // Options has Colours on row 2 in a box starting at column 1. The submenu opens one row
        // below that item and two columns to the right of the box, at row 3, column 3.
        rows.push_back(screen.rowText(3, 3, 10));
        rows.push_back(screen.rowText(4, 3, 10));
    });
    screen.pushKey(kbEsc); // closes the submenu only
    screen.pushAction([&] {
        app.flushScreen();
        // Row 3 shows Quiet again, so Esc removed the submenu that covered it and left Options
        // open for the Down that follows.
        rows.push_back(screen.rowText(3, 1, 16));
    });
    screen.pushKey(kbDown);
    screen.pushKey(kbEnter);
    app.pump();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], " │ Colours  ► │ ");
    EXPECT_EQ(rows[1], " ┌──────┐ ");
    EXPECT_EQ(rows[2], " │ Red  │ ");
    EXPECT_EQ(rows[3], " │ Quiet      │ ");
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{302}));
}

TEST_F(NestedMenuTest, ItemOfTheSubmenuIsChosen) {
    screen.pushKey(kbAltO);
    screen.pushKey(kbEnter);
    screen.pushKey(kbDown);
    screen.pushKey(kbEnter);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{301}));
}

TEST_F(NestedMenuTest, EscInTheFirstLevelClosesTheWholeMenu) {
    screen.pushKey(kbAltO);
    // No submenu is open here, so this one Esc closes the box and also removes the highlight from
    // the bar.
    screen.pushKey(kbEsc);
    app.pump();
    EXPECT_EQ(screen.rowText(2, 1, 4), "░░░░");
    EXPECT_EQ(attrLetters(screen, 0, kLetters, 0, 10), "nnhnnnnnnn");
}

} // namespace

namespace {

TEST_F(MenuTest, LeftInTheBarWrapsRoundAndDownDrops) {
    screen.pushKey(kbF10);
    // Left from the first item wraps to Messages, highlighting columns 7 to 16. No box is open
    // until Down, and Enter then takes its first item, Reply.
    screen.pushKey(kbLeft);
    checkWhileOpen(
        [&] { EXPECT_EQ(attrLetters(screen, 0, kLetters, 0, 18), "nnhnnnnSHSSSSSSSSn"); });
    screen.pushKey(kbDown);
    screen.pushKey(kbEnter);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmReply}));
}

TEST_F(MenuTest, HomeAndEndGoToTheFirstAndLastItem) {
    screen.pushKey(kbAltF);
    screen.pushKey(kbEnd);
    // End goes to Exit and Up to About, the item before it. On reopening, About would still be
    // highlighted, so Home is what makes the second command cmOpen.
    screen.pushKey(kbUp);
    screen.pushKey(kbEnter);
    screen.pushKey(kbAltF);
    screen.pushKey(kbHome);
    screen.pushKey(kbEnter);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmAbout, cmOpen}));
}

TEST_F(MenuTest, AltLetterSwitchesToAnotherMenuWhileOneIsOpen) {
    screen.pushKey(kbAltF);
    screen.pushKey(kbAltM);
    checkWhileOpen([&] {
        EXPECT_EQ(screen.rowText(2, 7, 12), " │ Reply    ");
        EXPECT_EQ(screen.rowText(3, 1, 4), "░░░░");
    });
    screen.pushKey(kbEnter);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmReply}));
}

TEST_F(MenuTest, ShortcutOfAnyItemClosesTheOpenMenuAndIssuesIt) {
    screen.pushKey(kbAltM);
    // F4 belongs to Send mail in the File menu, not to the open Messages box: shortcuts are looked
    // up in the whole menu.
    screen.pushKey(kbF4);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmSend}));
    EXPECT_EQ(screen.rowText(2, 7, 4), "░░░░");
}

TEST_F(MenuTest, F10WhileAMenuIsOpenClosesIt) {
    screen.pushKey(kbAltF);
    screen.pushKey(kbF10);
    app.pump();
    EXPECT_TRUE(app.commands.empty());
    EXPECT_EQ(screen.rowText(2, 1, 4), "░░░░");
    EXPECT_EQ(attrLetters(screen, 0, kLetters, 0, 7), "nnhnnnn");
}

TEST_F(MenuTest, ReleaseOnTheBarOutsideAnyItemClosesTheMenu) {
    // The last item ends at column 16, so column 50 is on the bar but on no item.
    screen.pushClick({50, 0});
    app.pump();
    EXPECT_EQ(attrLetters(screen, 0, kLetters, 0, 18), "nnhnnnnnhnnnnnnnnn");
    // Closed: a shortcut works again.
    screen.pushKey(kbF3);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmOpen}));
}

TEST_F(MenuTest, ReleaseOnTheBarOutsideAnyItemWhileABoxIsOpenClosesEverything) {
    screen.pushKey(kbAltF);
    screen.pushClick({50, 0});
    app.pump();
    EXPECT_EQ(screen.rowText(2, 1, 4), "░░░░");
    EXPECT_EQ(attrLetters(screen, 0, kLetters, 0, 18), "nnhnnnnnhnnnnnnnnn");
    EXPECT_TRUE(app.commands.empty());
}

TEST(PopupMenu, BoxRunModallyReturnsTheChosenCommandOrNothing) {
    TestApp app(40, 12);
    auto menu = std::make_unique<TMenu>();
    *menu + std::make_unique<TMenuItem>("~O~ne", 300, kbNoKey) +
        std::make_unique<TMenuItem>("~T~wo", 301, kbNoKey);
    // The empty rectangle gives only the top left corner; the box works out its size from the
    // items. Names of three letters plus six columns of border would make 9, but the box is 10
    // wide, its minimum. It points to menu without owning it, so menu must outlive it.
    auto box = std::make_unique<TMenuBox>(TRect(10, 3, 10, 3), menu.get(), nullptr);
    std::string top;
    app.screen.pushAction([&] {
        app.flushScreen();
        top = app.screen.rowText(3, 10, 10);
    });
    app.screen.pushKey(kbDown);
    app.screen.pushKey(kbEnter);
    EXPECT_EQ(app.execView(box.get()), 301);
    EXPECT_EQ(top, " ┌──────┐ ");
    // execView has detached the box again, and the unique_ptr still owns it, which lets the same
    // box be run twice more below.
    EXPECT_EQ(box->owner, nullptr);
    app.screen.pushKey(kbEsc);
    EXPECT_EQ(app.execView(box.get()), 0);
    app.screen.pushKey('o');
    EXPECT_EQ(app.execView(box.get()), 300);
}

TEST(MenuPlacement, BoxThatWouldLeaveTheScreenIsShiftedLeft) {
    TestApp narrow(30, 25, withMenu());
    narrow.screen.pushKey(kbAltM);
    narrow.screen.pushAction([&] {
        narrow.flushScreen();
        // 28 columns wide under an item at column 7: moved left to end at the screen's edge.
        EXPECT_EQ(narrow.screen.rowText(1), "░░ ┌────────────────────────┐ ");
        EXPECT_EQ(narrow.screen.rowText(3), "░░ │ Reply to Sender  Alt-S │ ");
    });
    narrow.screen.pushKey(kbEsc);
    narrow.pump();
    EXPECT_EQ(narrow.screen.rowText(1), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
}

TEST_F(DisabledMenuTest, ArrowsStopOnADisabledItemAndItsShortcutIsIgnoredWhileOpen) {
    screen.pushKey(kbAltM);
    screen.pushKey(kbDown);
    screen.pushKey(kbUp); // back onto the disabled Reply: not skipped
    screen.pushKey(kbAltR);
    checkWhileOpen([&] {
        EXPECT_EQ(attrLetters(screen, 2, kLetters, 9, 3), "XXX");
        EXPECT_EQ(attrLetters(screen, 3, kLetters, 9, 3), "nnn");
    });
    screen.pushKey(kbEnter); // does nothing
    screen.pushKey(kbDown);
    screen.pushKey(kbEnter);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmReplySender}));
}

TEST_F(DisabledMenuTest, ReleaseOnADisabledItemKeepsTheMenuOpen) {
    screen.pushClick({9, 0});
    // Row 2 is the disabled Reply. The release there neither issues a command nor closes the box,
    // so the next click can still choose row 3.
    screen.pushClick({12, 2});
    checkWhileOpen([&] { EXPECT_EQ(screen.rowText(2, 7, 12), " │ Reply    "); });
    screen.pushClick({12, 3});
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{cmReplySender}));
}

TEST_F(DisabledMenuTest, StatusKeyWhileAMenuIsOpenClosesItAndIsIssued) {
    screen.pushKey(kbAltF);
    // No menu item has Alt-F3, so the open menu must close and let the key act as it does without
    // a menu.
    screen.pushKey(kbAltF3);
    app.pump();
    // Alt-F3 closed the window: only the background is left on the desktop.
    EXPECT_EQ(TProgram::deskTop->count(), 1);
    EXPECT_EQ(screen.rowText(2, 1, 4), "░░░░");
}

} // namespace
