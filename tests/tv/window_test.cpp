/*
 * Drives windows on an 80 by 25 screen the way a user would: keys, clicks and commands are queued
 * on the memory screen, and pump() works through them in order. A drag takes its input from the
 * same queue, so the key or mouse release that ends it is queued before pump() as well. An action
 * queued between two keys looks at the state in the middle of a drag. Checks cover bounds, window
 * order, enabled commands and drawn frames; the last tests call the desktop's tile() and cascade()
 * directly.
 */
#include "tests/support/app_harness.h"

#include "tv/background.h"
#include "tv/frame.h"
#include "tv/keys.h"
#include "tv/status_line.h"
#include "tv/window.h"

#include <gtest/gtest.h>

namespace {

// Desktop coordinates are screen coordinates one row down.
TPoint onScreen(TPoint desktopPoint) {
    return {desktopPoint.x, desktopPoint.y + 1};
}

// Gives each test a new app and one active window of 30 by 10 cells, numbered 1. Tests that close
// the window do not use win afterwards.
class WindowTest : public ::testing::Test {
protected:
    TestApp app{80, 25};
    TWindow* win = nullptr;

    void SetUp() override {
        win = new TWindow(TRect(10, 5, 40, 15), "W", 1);
        app.insertWindow(win);
    }
};

TEST_F(WindowTest, KeyboardDragMovesAndEnterKeeps) {
    app.screen.pushKey(kbCtrlF5);
    app.screen.pushKey(kbRight);
    app.screen.pushKey(kbRight);
    app.screen.pushKey(kbDown);
    app.screen.pushKey(kbEnter);
    app.pump();
    // Two steps right and one down: both corners shift by (2, 1), so the size stays 30 by 10.
    EXPECT_EQ(win->getBounds(), TRect(12, 6, 42, 16));
    EXPECT_FALSE(win->getState(sfDragging));
}

TEST_F(WindowTest, KeyboardDragEscRestoresTheBounds) {
    app.screen.pushKey(kbCtrlF5);
    app.screen.pushKey(kbRight);
    app.screen.pushKey(kbRight, kbShift);
    app.screen.pushKey(kbDown, kbShift);
    app.screen.pushKey(kbEsc);
    app.pump();
    // One move and two resize steps came before, and Esc takes back all three.
    EXPECT_EQ(win->getBounds(), TRect(10, 5, 40, 15));
}

TEST_F(WindowTest, ShiftArrowsResizeDownToTheMinimum) {
    app.screen.pushKey(kbCtrlF5);
    app.screen.pushKey(kbRight, kbShift);
    app.screen.pushKey(kbDown, kbShift);
    app.screen.pushKey(kbEnter);
    app.pump();
    EXPECT_EQ(win->getBounds(), TRect(10, 5, 41, 16));

    app.screen.pushKey(kbCtrlF5);
    // More steps than needed: from 31 by 11 the minimum is reached after 15 to the left and 5 up.
    // The rest must neither shrink the window further nor start to move it.
    for (int i = 0; i < 30; ++i) {
        app.screen.pushKey(kbLeft, kbShift);
        app.screen.pushKey(kbUp, kbShift);
    }
    app.screen.pushKey(kbEnter);
    app.pump();
    EXPECT_EQ(win->size, (TPoint{16, 6}));
    EXPECT_EQ(win->origin, (TPoint{10, 5}));
}

TEST_F(WindowTest, DragModeShowsASingleFrameInTheIconColour) {
    // Set inside the queued action and checked at the end; otherwise the test would pass even if
    // the action never ran.
    bool checked = false;
    app.screen.pushKey(kbCtrlF5);
    app.screen.pushKey(kbRight);
    app.screen.pushAction([&] {
        app.flushScreen();
        TPoint corner = onScreen({11, 5});
        EXPECT_EQ(app.screen.charAt(corner.x, corner.y), U'┌');
        EXPECT_EQ(app.screen.attrAt(corner.x, corner.y), 0x1A);
        // The title with its blanks is three cells, centred in 30: it starts at (30 - 3) / 2 = 13,
        // which puts the W at 14.
        EXPECT_EQ(app.screen.rowText(corner.y, corner.x + 12, 5), "─ W ─");
        EXPECT_EQ(app.screen.attrAt(corner.x + 14, corner.y), 0x1A);
        checked = true;
    });
    app.screen.pushKey(kbEnter);
    app.pump();
    EXPECT_TRUE(checked);
    TPoint corner = onScreen({11, 5});
    EXPECT_EQ(app.screen.charAt(corner.x, corner.y), U'╔'); // again
    EXPECT_EQ(app.screen.attrAt(corner.x, corner.y), 0x1F);
}

TEST_F(WindowTest, MovesStayWithinTheDesktopLimits) {
    app.screen.pushKey(kbCtrlF5);
    // Ten steps overshoot on purpose. Ctrl-Left moves eight columns at a time, and the window
    // stops at -29, where the last of its 30 columns is still on column 0.
    for (int i = 0; i < 10; ++i) {
        app.screen.pushKey(kbUp);
        app.screen.pushKey(kbCtrlLeft);
    }
    app.screen.pushKey(kbEnter);
    app.pump();
    // The top may not leave the desktop; the window may hang off the left by all but a column.
    EXPECT_EQ(win->origin, (TPoint{-29, 0}));

    app.screen.pushKey(kbCtrlF5);
    app.screen.pushKey(kbEnd);
    app.screen.pushKey(kbPgDn);
    app.screen.pushKey(kbEnter);
    app.pump();
    // End and PgDn put the window flush with the right and bottom edges: 80 - 30 = 50 and 23 - 10
    // = 13.
    EXPECT_EQ(win->origin, (TPoint{50, 13}));
}

TEST_F(WindowTest, ZoomFillsTheDesktopAndComesBack) {
    app.screen.pushKey(kbF5);
    app.pump();
    EXPECT_EQ(win->getBounds(), TRect(0, 0, 80, 23));
    // The zoom icon starts five columns before the right edge: at 75 when zoomed, at 35 once the
    // window ends at 40 again. Its arrow shows which of the two states the window is in.
    EXPECT_EQ(app.screen.rowText(1, 75, 3), "[↕]");
    app.screen.pushKey(kbF5);
    app.pump();
    EXPECT_EQ(win->getBounds(), TRect(10, 5, 40, 15));
    EXPECT_EQ(app.screen.rowText(6, 35, 3), "[↑]");
}

TEST_F(WindowTest, DoubleClickOnTheTopRowZooms) {
    // A cell of the top row clear of the close icon, at columns 12 to 14, and of the zoom icon, at
    // 35 to 37.
    TPoint top = onScreen({20, 5});
    app.screen.pushMouseDown(top, mbLeftButton, meDoubleClick);
    app.screen.pushMouseUp(top);
    app.pump();
    EXPECT_EQ(win->getBounds(), TRect(0, 0, 80, 23));
}

TEST_F(WindowTest, MouseDragOnTheTopRowMoves) {
    TPoint grip = onScreen({20, 5});
    app.screen.pushMouseDown(grip);
    app.screen.pushMouseMove({grip.x + 3, grip.y + 1});
    app.screen.pushMouseMove({grip.x + 5, grip.y + 3});
    app.screen.pushMouseUp({grip.x + 5, grip.y + 3});
    app.pump();
    // The window follows the pointer's whole distance from the grip, (5, 3); the steps in between
    // are not added up.
    EXPECT_EQ(win->getBounds(), TRect(15, 8, 45, 18));
}

TEST_F(WindowTest, MouseDragOnTheCornerResizes) {
    // Bounds exclude their right and bottom edge, so the corner cell of TRect(10, 5, 40, 15) is
    // (39, 14).
    TPoint corner = onScreen({39, 14});
    app.screen.pushMouseDown(corner);
    app.screen.pushMouseMove({corner.x + 4, corner.y + 2});
    app.screen.pushMouseUp({corner.x + 4, corner.y + 2});
    app.pump();
    EXPECT_EQ(win->getBounds(), TRect(10, 5, 44, 17));
}

TEST_F(WindowTest, CloseIconClosesOnlyWhenReleasedOnIt) {
    TPoint icon = onScreen({13, 5});
    app.screen.pushMouseDown(icon);
    // Released six columns off the icon, the press counts for nothing, and the desktop still holds
    // the background and the window.
    app.screen.pushMouseMove({icon.x + 6, icon.y});
    app.screen.pushMouseUp({icon.x + 6, icon.y});
    app.pump();
    ASSERT_EQ(TProgram::deskTop->count(), 2);

    app.screen.pushClick(icon);
    app.pump();
    EXPECT_EQ(TProgram::deskTop->count(), 1); // only the background is left
    EXPECT_FALSE(TView::commandEnabled(cmClose));
}

TEST_F(WindowTest, AltF3ClosesTheWindowAndDisablesWindowCommands) {
    EXPECT_TRUE(TView::commandEnabled(cmClose));
    EXPECT_TRUE(TView::commandEnabled(cmZoom));
    app.screen.pushKey(kbAltF3);
    app.pump();
    EXPECT_EQ(TProgram::deskTop->count(), 1);
    EXPECT_FALSE(TView::commandEnabled(cmClose));
    EXPECT_FALSE(TView::commandEnabled(cmNext));
}

TEST_F(WindowTest, FirstClickOnAnInactiveWindowOnlyBringsItForward) {
    auto* front = new TWindow(TRect(50, 2, 75, 12), "F", 2);
    app.insertWindow(front);
    ASSERT_EQ(TProgram::deskTop->current, front);
    // A click on the close icon of the inactive window selects it and closes nothing.
    app.screen.pushClick(onScreen({13, 5}));
    app.pump();
    EXPECT_EQ(TProgram::deskTop->current, win);
    // Selecting also changes the order: the clicked window is now both current and frontmost.
    EXPECT_EQ(TProgram::deskTop->first(), win);
    EXPECT_EQ(TProgram::deskTop->count(), 3);
}

TEST_F(WindowTest, AltDigitSelectsTheWindowWithThatNumber) {
    auto* second = new TWindow(TRect(0, 0, 30, 10), "S", 2);
    app.insertWindow(second);
    ASSERT_EQ(TProgram::deskTop->first(), second);
    app.screen.pushKey(kbAlt1);
    app.pump();
    EXPECT_EQ(TProgram::deskTop->first(), win);
    EXPECT_TRUE(win->getState(sfActive));
    EXPECT_FALSE(second->getState(sfActive));
    // No window 5: the key goes on unhandled and nothing changes.
    app.screen.pushKey(kbAlt5);
    app.pump();
    EXPECT_EQ(TProgram::deskTop->first(), win);
}

TEST_F(WindowTest, HiddenOrDisabledWindowIsNotSelectedByItsNumber) {
    auto* second = new TWindow(TRect(0, 0, 30, 10), "S", 2);
    app.insertWindow(second);
    win->hide();
    app.screen.pushKey(kbAlt1);
    app.pump();
    EXPECT_EQ(TProgram::deskTop->current, second);
    EXPECT_FALSE(win->getState(sfSelected));
    // Shown again but disabled, it must still be passed over; the last key press, with neither
    // obstacle left, selects it.
    win->show();
    win->setState(sfDisabled, true);
    app.screen.pushKey(kbAlt1);
    app.pump();
    EXPECT_EQ(TProgram::deskTop->current, second);
    win->setState(sfDisabled, false);
    app.screen.pushKey(kbAlt1);
    app.pump();
    EXPECT_EQ(TProgram::deskTop->current, win);
}

TEST_F(WindowTest, NextBringsTheRearmostForwardAndPrevSendsTheCurrentBack) {
    auto* two = new TWindow(TRect(0, 0, 30, 10), "2", 2);
    auto* three = new TWindow(TRect(5, 5, 35, 15), "3", 3);
    app.insertWindow(two);
    app.insertWindow(three);
    // From front to back the order is three, two, win. Next gives win, three, two, and again two,
    // win, three. Prev then puts two behind the others: win, three, two, background, which are the
    // positions 0 to 3 that at() takes.
    app.screen.pushCommand(cmNext);
    app.pump();
    EXPECT_EQ(TProgram::deskTop->current, win);
    app.screen.pushCommand(cmNext);
    app.pump();
    EXPECT_EQ(TProgram::deskTop->current, two);
    app.screen.pushCommand(cmPrev);
    app.pump();
    EXPECT_EQ(TProgram::deskTop->current, win);
    // Sent back, but still in front of the background.
    EXPECT_EQ(TProgram::deskTop->at(2), two);
    EXPECT_EQ(TProgram::deskTop->at(3), static_cast<TView*>(TProgram::deskTop->background));
}

// A control that will not let the focus go while told to refuse.
class Stubborn : public TView {
public:
    // ofValidate has the view asked through valid() before it loses the focus; without it the
    // refusal would not be heard.
    explicit Stubborn(const TRect& r) : TView(r) { options |= ofSelectable | ofValidate; }
    // Refuses nothing but the loss of focus, and that just while refuse is set; other commands
    // pass.
    bool valid(std::uint16_t command) override { return command != cmReleasedFocus || !refuse; }
    bool refuse = true;
};

TProgInit withWindowKeys() {
    TProgInit init;
    init.createStatusLine = [](TRect r) {
        r.a.y = r.b.y - 1;
        TStatusDef def(0, 0xFFFF);
        // The items have empty texts: they take no part in what the line shows and serve to turn
        // the two keys into commands.
        def + TStatusItem("", kbF6, cmNext) + TStatusItem("", kbShiftF6, cmPrev);
        return new TStatusLine(r, std::move(def));
    };
    return init;
}

TEST(WindowOrder, AFocusedViewThatRefusesToLetGoKeepsItsWindowInFront) {
    TestApp app(80, 25, withWindowKeys());
    auto* other = new TWindow(TRect(40, 5, 70, 15), "Other", 2);
    auto* w = new TWindow(TRect(0, 0, 30, 10), "Editing", 1);
    auto* stubborn = new Stubborn(TRect(1, 1, 10, 2));
    w->insert(stubborn);
    app.insertWindow(other);
    // Inserted last, so this window is in front and its control gets the focus, which the test
    // relies on.
    app.insertWindow(w);
    ASSERT_TRUE(stubborn->getState(sfFocused));
    // Shift-F6, F6, a click on the other window and Alt-F... none takes the focus away.
    app.screen.pushKey(kbShiftF6, kbShift);
    app.screen.pushKey(kbF6);
    // Screen column 50 and row 10 lie inside the other window and clear of the front one, so the
    // click does reach it.
    app.screen.pushClick({50, 10});
    app.pump();
    EXPECT_EQ(TProgram::deskTop->first(), w);
    EXPECT_EQ(TProgram::deskTop->current, w);
    EXPECT_TRUE(stubborn->getState(sfFocused));
    EXPECT_FALSE(other->getState(sfActive));
    // Once it lets go, Shift-F6 sends the window back.
    stubborn->refuse = false;
    app.screen.pushKey(kbShiftF6, kbShift);
    app.pump();
    EXPECT_EQ(TProgram::deskTop->current, other);
    EXPECT_EQ(TProgram::deskTop->first(), other);
    EXPECT_FALSE(stubborn->getState(sfFocused));
}

TEST_F(WindowTest, CtrlRightMovesEightAndHomeAndPgUpJumpToTheTopLeft) {
    app.screen.pushKey(kbCtrlF5);
    app.screen.pushKey(kbCtrlRight);
    // Runs while the drag is still going on, and sees 10 + 8 = 18 before Home changes the column.
    app.screen.pushAction([&] { EXPECT_EQ(win->origin, (TPoint{18, 5})); });
    app.screen.pushKey(kbHome);
    app.screen.pushKey(kbPgUp);
    app.screen.pushKey(kbEnter);
    app.pump();
    EXPECT_EQ(win->getBounds(), TRect(0, 0, 30, 10));
}

TEST_F(WindowTest, WhileDraggingTheHelpContextIsDragging) {
    // Starts with the value that would fail the check, so an action that never ran is noticed.
    std::uint16_t during = hcNoContext;
    app.screen.pushKey(kbCtrlF5);
    app.screen.pushAction([&] { during = app.getHelpCtx(); });
    app.screen.pushKey(kbEnter);
    app.pump();
    EXPECT_EQ(during, hcDragging);
    EXPECT_EQ(app.getHelpCtx(), hcNoContext);
}

TEST_F(WindowTest, SelectedWindowEnablesOnlyTheCommandsItAllows) {
    auto* fixed = new TWindow(TRect(0, 0, 30, 10), "F", 2);
    // Set before the window is inserted, because being selected is what enables and disables the
    // commands.
    fixed->flags = wfClose;
    app.insertWindow(fixed);
    EXPECT_TRUE(TView::commandEnabled(cmClose));
    EXPECT_TRUE(TView::commandEnabled(cmNext));
    EXPECT_FALSE(TView::commandEnabled(cmZoom));
    EXPECT_FALSE(TView::commandEnabled(cmResize));
    // F5 does nothing to it, and Ctrl-F5 starts no drag.
    app.screen.pushKey(kbF5);
    app.screen.pushKey(kbCtrlF5);
    app.screen.pushKey(kbRight);
    app.pump();
    EXPECT_EQ(fixed->getBounds(), TRect(0, 0, 30, 10));
    win->select();
    EXPECT_TRUE(TView::commandEnabled(cmZoom));
    EXPECT_TRUE(TView::commandEnabled(cmResize));
}

TEST(WindowLimits, SizeLimitsAreTheMinimumAndTheOwnerSize) {
    TestApp app(80, 25);
    auto* w = new TWindow(TRect(0, 0, 30, 10), "", wnNoNumber);
    app.insertWindow(w);
    TPoint min, max;
    w->sizeLimits(min, max);
    EXPECT_EQ(min, (TPoint{16, 6}));
    EXPECT_EQ(max, (TPoint{80, 23}));
    TRect tooSmall(0, 0, 3, 2);
    // Asks for 3 by 2 cells; locate() raises the size to the minimum and leaves the origin alone.
    w->locate(tooSmall);
    EXPECT_EQ(w->getBounds(), TRect(0, 0, 16, 6));
}

// The top row of a frame as drawn: a window of the given width at the top left of the desktop.
struct TitleCase {
    int width;
    short number;
    // False has the test put a second window in front.
    bool active;
    std::string topRow;
};

// Found by GoogleTest through the namespace of TitleCase; without it a failing case would be
// printed as raw bytes.
void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << "width " << c.width << ", number " << c.number << (c.active ? ", active" : ", passive");
}

class WindowTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(WindowTitleTest, TheTitleIsCutBeforeTheNumber) {
    const TitleCase& c = GetParam();
    TestApp app(80, 25);
    auto* w = new TWindow(TRect(0, 0, c.width, 8), "Inbox messages here", c.number);
    app.insertWindow(w);
    if (!c.active) {
        // Takes over the active state and lies well away from the top row that is compared.
        app.insertWindow(new TWindow(TRect(50, 10, 70, 20), "", wnNoNumber));
    }
    app.pump();
    // With width 20 the number is at 13. Five letters and two blanks start at (20 - 7) / 2 = 6 and
    // end at 12, so they fit; a sixth would also start at 6 and run into the number. At width 15
    // the number is at 8, and even one letter with its blanks, cells 6 to 8, would hit it, so no
    // title is drawn.
    EXPECT_EQ(app.screen.rowText(1, 0, c.width), c.topRow);
}

// Cut to width - 10 cells, and with a number so that " title " ends before it (at width - 7);
// without a number the icons take the blanks' places.
INSTANTIATE_TEST_SUITE_P(NarrowFrames, WindowTitleTest,
                         ::testing::Values(TitleCase{20, 3, true, "╔═[■]═ Inbox 3═[↑]═╗"},
                                           TitleCase{20, 3, false, "┌───── Inbox 3─────┐"},
                                           TitleCase{16, 3, true, "╔═[■]═ I 3═[↑]═╗"},
                                           TitleCase{15, 3, true, "╔═[■]═══3═[↑]═╗"},
                                           TitleCase{20, wnNoNumber, true, "╔═[■]Inbox mess[↑]═╗"},
                                           TitleCase{30, 9, true,
                                                     "╔═[■]═ Inbox messages  9═[↑]═╗"}));

} // namespace

namespace {

std::vector<TWindow*> addTileable(TestApp& app, int n) {
    std::vector<TWindow*> windows;
    for (int i = 0; i < n; ++i) {
        auto* w = new TWindow(TRect(i, i, 20 + i, 8 + i), "", wnNoNumber);
        // tile() leaves windows without this option where they are.
        w->options |= ofTileable;
        app.insertWindow(w);
        windows.push_back(w); // inserted first = rearmost
    }
    return windows;
}

TEST(DesktopArrange, ThreeWindowsStackAndTheRearmostIsOnTop) {
    TestApp app(80, 25);
    auto w = addTileable(app, 3);
    TProgram::deskTop->tile(TProgram::deskTop->getExtent());
    // 23 rows do not divide by three: the borders fall at 23 / 3 = 7 and 46 / 3 = 15, rounded
    // down, so the first window is a row shorter.
    EXPECT_EQ(w[0]->getBounds(), TRect(0, 0, 80, 7));
    EXPECT_EQ(w[1]->getBounds(), TRect(0, 7, 80, 15));
    EXPECT_EQ(w[2]->getBounds(), TRect(0, 15, 80, 23));
}

TEST(DesktopArrange, FiveWindowsGiveTheLastColumnAnExtraRow) {
    TestApp app(80, 25);
    auto w = addTileable(app, 5);
    // Two columns take two and three windows. An area of 24 rows divides evenly by both, into
    // heights of 12 and 8.
    TProgram::deskTop->tile(TRect(0, 0, 80, 24));
    EXPECT_EQ(w[0]->getBounds(), TRect(0, 0, 40, 12));
    EXPECT_EQ(w[1]->getBounds(), TRect(0, 12, 40, 24));
    EXPECT_EQ(w[2]->getBounds(), TRect(40, 0, 80, 8));
    EXPECT_EQ(w[3]->getBounds(), TRect(40, 8, 80, 16));
    EXPECT_EQ(w[4]->getBounds(), TRect(40, 16, 80, 24));
}

TEST(DesktopArrange, OnlyTileableWindowsMove) {
    TestApp app(80, 25);
    auto w = addTileable(app, 1);
    auto* fixed = new TWindow(TRect(3, 3, 30, 12), "", wnNoNumber);
    app.insertWindow(fixed);
    TProgram::deskTop->tile(TProgram::deskTop->getExtent());
    // The fixed window is not counted either, so the single tileable one gets the whole area.
    EXPECT_EQ(w[0]->getBounds(), TRect(0, 0, 80, 23));
    EXPECT_EQ(fixed->getBounds(), TRect(3, 3, 30, 12));
}

TEST(DesktopArrange, CascadeInsetsEachWindowNearerTheFront) {
    TestApp app(80, 25);
    auto w = addTileable(app, 3);
    TProgram::deskTop->cascade(TProgram::deskTop->getExtent());
    // Each window starts one column and one row further in than the one behind it, and all share
    // the bottom right corner. That leaves the top row and left column of those behind in view.
    EXPECT_EQ(w[0]->getBounds(), TRect(0, 0, 80, 23));
    EXPECT_EQ(w[1]->getBounds(), TRect(1, 1, 80, 23));
    EXPECT_EQ(w[2]->getBounds(), TRect(2, 2, 80, 23));
}

} // namespace
