/*
 * Draws windows and views on a memory screen and compares its rows, once as text and once as
 * letters that stand for colour attributes. Windows go into the desktop, which starts on screen
 * row 1, so desktop row y is read as row y + 1. Later tests count repaints and draw() calls, to
 * check that unchanged or covered views cause no needless work. Several checks read the screen
 * without flushScreen(), where the change itself has to reach it.
 */
#include "tests/support/app_harness.h"

#include "tv/background.h"
#include "tv/frame.h"
#include "tv/keys.h"
#include "tv/window.h"

#include <gtest/gtest.h>

namespace {

// Lets a row of attributes be compared as a string with one letter for each cell.
const std::map<std::uint8_t, char> kLetters = {
    {0x71, 'd'}, // desktop
    {0x70, 'm'}, // menu and status line
    {0x74, 'h'}, // hot letter
    {0x1F, 'F'}, // active frame of a blue window
    {0x17, 'f'}, // passive frame of a blue window
    {0x1A, 'i'}, // icons
    {0x08, 's'}, // shadow
};

// The window is handed over to the app; the returned pointer is for moving, hiding or filling it
// later in the test.
TWindow* addWindow(TestApp& app, TRect r, const char* title, short number) {
    auto* w = new TWindow(r, title, number);
    app.insertWindow(w);
    return w;
}

// Right and bottom bounds are exclusive: TRect(2, 1, 22, 7) fills columns 2 to 21 and screen rows
// 2 to 7.
TEST(ViewDrawing, OneActiveWindowOnTheDesktop) {
    TestApp app(40, 12);
    addWindow(app, TRect(2, 1, 22, 7), "T", 1);
    app.flushScreen();
    EXPECT_EQ(app.screen.rowText(0), std::string(40, ' '));
    EXPECT_EQ(app.screen.rowText(1), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(app.screen.rowText(2), "░░╔═[■]═══ T ══1═[↑]═╗░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(app.screen.rowText(3), "░░║                  ║░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(app.screen.rowText(7), "░░╚═════════════════─┘░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(app.screen.rowText(8), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(app.screen.rowText(11), " Alt-X Exit                             ");

    EXPECT_EQ(attrLetters(app.screen, 0, kLetters), std::string(40, 'm'));
    EXPECT_EQ(attrLetters(app.screen, 2, kLetters), "ddFFFiFFFFFFFFFFFFiFFFdddddddddddddddddd");
    // The shadow is two columns wide and starts one row below the window's top, here in columns 22
    // and 23. Under the window it is one row high and shifted two columns right, to columns 4 to
    // 23.
    EXPECT_EQ(attrLetters(app.screen, 3, kLetters), "ddFFFFFFFFFFFFFFFFFFFFssdddddddddddddddd");
    // The last two cells of the bottom frame are the resize corner, in the icon colour.
    EXPECT_EQ(attrLetters(app.screen, 7, kLetters), "ddFFFFFFFFFFFFFFFFFFiissdddddddddddddddd");
    EXPECT_EQ(attrLetters(app.screen, 8, kLetters), "ddddssssssssssssssssssssdddddddddddddddd");
    EXPECT_EQ(attrLetters(app.screen, 11, kLetters), "mhhhhhmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm");
}

TEST(ViewDrawing, FrontWindowWinsAndTheOtherLooksPassive) {
    TestApp app(40, 12);
    addWindow(app, TRect(0, 0, 20, 6), "A", 1);
    addWindow(app, TRect(10, 2, 30, 8), "B", 2);
    app.flushScreen();
    // A lies behind B: single lines, no icons; B's frame cuts through it.
    EXPECT_EQ(app.screen.rowText(1), "┌─────── A ──1─────┐░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(app.screen.rowText(3), "│         ╔═[■]═══ B ══2═[↑]═╗░░░░░░░░░░");
    EXPECT_EQ(app.screen.rowText(6), "└─────────║                  ║░░░░░░░░░░");
    EXPECT_EQ(attrLetters(app.screen, 1, kLetters, 0, 20), std::string(20, 'f'));
    // B starts at column 10, so ten passive cells of A come before two active ones of B.
    EXPECT_EQ(attrLetters(app.screen, 3, kLetters, 0, 12), "ffffffffffFF");
}

TEST(ViewDrawing, MovingTheFrontWindowRepaintsWhatItUncovered) {
    TestApp app(40, 12);
    addWindow(app, TRect(0, 0, 20, 6), "A", 1);
    TWindow* b = addWindow(app, TRect(10, 2, 30, 8), "B", 2);
    b->moveTo(20, 4);
    app.flushScreen();
    EXPECT_EQ(app.screen.rowText(3), "│                  │░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(app.screen.rowText(5), "│                  │╔═[■]═══ B ══2═[↑]═╗");
    EXPECT_EQ(app.screen.rowText(6), "└──────────────────┘║                  ║");
    // Where B's shadow was, the desktop is light again.
    EXPECT_EQ(attrLetters(app.screen, 4, kLetters, 28, 4), "dddd");
}

TEST(ViewDrawing, HiddenWindowUncoversAndShownAgainCovers) {
    TestApp app(40, 12);
    TWindow* w = addWindow(app, TRect(2, 1, 22, 7), "T", 1);
    w->hide();
    app.flushScreen();
    EXPECT_EQ(app.screen.rowText(2), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(attrLetters(app.screen, 3, kLetters, 22, 2), "dd");
    w->show();
    // No flush comes before this check: show() itself has to bring the window back.
    EXPECT_EQ(app.screen.rowText(2), "░░╔═[■]═══ T ══1═[↑]═╗░░░░░░░░░░░░░░░░░░");
}

TEST(ViewDrawing, ChildrenAreClippedToTheirOwner) {
    TestApp app(40, 12);
    TWindow* w = addWindow(app, TRect(0, 0, 20, 6), "", wnNoNumber);
    // A view that pokes out of the window's right side.
    auto* v = new TBackground(TRect(15, 1, 30, 3), 'x');
    w->insert(v);
    app.flushScreen();
    // The view asks for columns 15 to 29, but the window ends at 19, so five cells remain. It lies
    // in front of the frame and covers the right edge there.
    EXPECT_EQ(app.screen.rowText(2, 0, 22), "║              xxxxx░░");
}

} // namespace

namespace {

TEST(ViewDrawing, LockedGroupReachesTheScreenOnlyAtTheLastUnlock) {
    TestApp app(40, 12);
    std::string before = app.screen.rowText(2);
    ASSERT_EQ(before, "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    // Locks nest: after two of them the first unlock must still hold the drawing back.
    TProgram::deskTop->lock();
    TProgram::deskTop->lock();
    addWindow(app, TRect(2, 1, 22, 7), "T", 1);
    EXPECT_EQ(app.screen.rowText(2), before);
    TProgram::deskTop->unlock();
    EXPECT_EQ(app.screen.rowText(2), before);
    TProgram::deskTop->unlock();
    EXPECT_EQ(app.screen.rowText(2), "░░╔═[■]═══ T ══1═[↑]═╗░░░░░░░░░░░░░░░░░░");
}

TEST(FrameDrawing, NumberMovesRightWithoutAZoomIconAndTitlesAreCut) {
    TestApp app(40, 12);
    auto* w = new TWindow(TRect(0, 0, 24, 6), "A very long window title", 3);
    // Cleared before the first drawing. With a zoom icon the number stands at width - 7, as in the
    // 20 column windows above, where it is at column 13.
    w->flags &= static_cast<std::uint8_t>(~wfZoom);
    app.insertWindow(w);
    app.flushScreen();
    // Title cut to 24 - 10 = 14 columns, centred with a blank each side (columns 4 to 19,
    // the close icon's bracket over the first blank); the number at 24 - 3.
    EXPECT_EQ(app.screen.rowText(1, 0, 24), "╔═[■]A very long wi ═3═╗");
}

TEST(FrameDrawing, OnlyNumbersOneToNineAreShown) {
    // Each round builds its own app, so that its window is alone on the desktop; the streamed
    // number tells which round failed.
    for (short number : {short(-3), short(0), short(10), short(12)}) {
        TestApp app(40, 12);
        app.insertWindow(new TWindow(TRect(0, 0, 20, 6), "", number));
        app.flushScreen();
        EXPECT_EQ(app.screen.rowText(1, 0, 20), "╔═[■]══════════[↑]═╗") << number;
    }
    TestApp app(40, 12);
    app.insertWindow(new TWindow(TRect(0, 0, 20, 6), "", 9));
    app.flushScreen();
    EXPECT_EQ(app.screen.rowText(1, 0, 20), "╔═[■]════════9═[↑]═╗");
}

TEST(FrameDrawing, WindowThatRefusesToCloseStays) {
    struct Stubborn : TWindow {
        Stubborn() : TWindow(TRect(0, 0, 20, 6), "", wnNoNumber) {}
        // Refuses just the close command. The count of 2 below is the background and this window.
        bool valid(std::uint16_t command) override { return command != cmClose; }
    };
    TestApp app(40, 12);
    app.insertWindow(new Stubborn);
    app.screen.pushKey(kbAltF3);
    app.pump();
    EXPECT_EQ(TProgram::deskTop->count(), 2);
}

} // namespace

namespace {

// A group that counts the repaints that its views send up.
class CountingGroup : public TGroup {
public:
    using TGroup::TGroup;
    int repaints = 0;

protected:
    // Counts first, then lets TGroup carry on, since the test also reads the result from the
    // screen.
    void propagate(const TRect& area) override {
        ++repaints;
        TGroup::propagate(area);
    }
};

// A line of text that can be changed.
class TextView : public TView {
public:
    // Setting text draws nothing by itself; a test calls drawView() afterwards.
    TextView(const TRect& r, std::string aText) : TView(r), text(std::move(aText)) {}
    void draw() override { writeStr(0, 0, text, 1); }
    std::string text;
};

TEST(ViewDrawing, AViewThatDrawsWhatItShowsSendsNothingUp) {
    TestApp app(40, 12);
    auto* group = new CountingGroup(TRect(0, 2, 20, 4));
    // Inserted in the program and not in the desktop, so the group's first row is screen row 2,
    // without the usual offset.
    app.insert(group);
    auto* view = new TextView(TRect(0, 0, 10, 1), "same");
    group->insert(view);
    const int before = group->repaints;
    view->drawView();
    view->drawView();
    EXPECT_EQ(group->repaints, before);
    view->text = "news";
    view->drawView();
    EXPECT_EQ(group->repaints, before + 1);
    EXPECT_EQ(app.screen.rowText(2, 0, 4), "news");
    // Hidden and shown again with what it showed before, it is on the screen again.
    view->hide();
    // The group has no background view, so blanks show here and not the desktop's pattern.
    EXPECT_EQ(app.screen.rowText(2, 0, 4), "    ");
    view->show();
    EXPECT_EQ(app.screen.rowText(2, 0, 4), "news");
}

// A text that counts its drawings.
class CountingText : public TextView {
public:
    using TextView::TextView;
    // Counts calls of draw(), whether or not their output changes the screen.
    void draw() override {
        ++draws;
        TextView::draw();
    }
    int draws = 0;
};

TEST(ViewDrawing, AWindowWhollyHiddenDrawsOnlyWhenItShowsAgain) {
    TestApp app(40, 12);
    TWindow* back = addWindow(app, TRect(0, 0, 20, 6), "A", 1);
    auto* text = new CountingText(TRect(1, 1, 11, 2), "first");
    back->insert(text);
    TWindow* front = addWindow(app, TRect(10, 2, 30, 8), "B", 2);
    // Zoomed, the front window fills the desktop and covers all of the back one. Neither
    // drawView() below may then reach the text's draw().
    front->zoom();
    app.flushScreen();
    int draws = text->draws;
    text->text = "second";
    text->drawView();
    back->drawView();
    EXPECT_EQ(text->draws, draws);
    // Unzoomed, the front window uncovers the text, which is drawn once, as it is now.
    front->zoom();
    app.flushScreen();
    EXPECT_EQ(text->draws, draws + 1);
    EXPECT_EQ(app.screen.rowText(2, 1, 6), "second");

    // Partly hidden, a view draws at once.
    draws = text->draws;
    // The front window now covers columns 3 to 22 of the text's row. The text spans columns 1 to
    // 10, so two of its cells stay visible and it must be drawn.
    front->moveTo(3, 1);
    text->text = "third ";
    text->drawView();
    EXPECT_EQ(text->draws, draws + 1);
    // Hidden by a window that moves over it and away again, or that closes.
    front->moveTo(0, 0);
    // Read after the move, so that a drawing caused by the move itself is not counted.
    draws = text->draws;
    text->text = "fourth";
    text->drawView();
    EXPECT_EQ(text->draws, draws);
    front->moveTo(20, 4);
    app.flushScreen();
    EXPECT_EQ(app.screen.rowText(2, 1, 6), "fourth");
    front->zoom();
    // Padded to six cells so that it overwrites the whole of the longer word before it.
    text->text = "fifth ";
    text->drawView();
    front->hide();
    app.flushScreen();
    EXPECT_EQ(app.screen.rowText(2, 1, 6), "fifth ");
}

} // namespace
