/*
 * Checks how a line scroller shows tabs in its two modes and how wide it then takes the text to
 * be. A helper puts the scroller inside a framed window and flushes the screen; the test reads the
 * rows back together with the scroller's limit. Each mode runs in its own application.
 */
#include "tv/line_scroller.h"

#include "tests/support/app_harness.h"
#include "tv/scroll_bar.h"
#include "tv/window.h"

#include <gtest/gtest.h>

namespace {

// A window whose interior is a line scroller over the lines, with bars on its frame.
TLineScroller* showLines(TestApp& app, std::vector<std::string> lines, TLineScroller::Tabs tabs) {
    auto* window = new TWindow(TRect(0, 0, 30, 6), "T", wnNoNumber);
    TScrollBar* vBar = standardScrollBar(*window, sbVertical);
    TScrollBar* hBar = standardScrollBar(*window, sbHorizontal);
    TRect inside = window->getExtent();
    inside.grow(-1, -1);
    auto* scroller =
        window->insert(std::make_unique<TLineScroller>(inside, hBar, vBar, std::move(lines), tabs));
    app.insertWindow(window);
    app.flushScreen();
    return scroller;
}

TEST(LineScroller, TabsShowAsGlyphsOrMoveOnToTheNextTabStop) {
    const std::vector<std::string> lines = {"a\tb", "\tc", "12345678\td"};
    {
        TestApp app(40, 12);
        TLineScroller* scroller = showLines(app, lines, TLineScroller::Tabs::glyphs);
        EXPECT_EQ(app.screen.rowText(2, 1, 12), "a○b         ");
        EXPECT_EQ(scroller->limit.x, 10);
    }
    {
        TestApp app(40, 12);
        TLineScroller* scroller = showLines(app, lines, TLineScroller::Tabs::expanded);
        EXPECT_EQ(app.screen.rowText(2, 1, 12), "a       b   ");
        EXPECT_EQ(app.screen.rowText(3, 1, 12), "        c   ");
        // A tab that already stands on a stop moves to the next one: eight digits end at cell 8,
        // so the d lands in cell 16.
        EXPECT_EQ(app.screen.rowText(4, 1, 20), "12345678        d   ");
        // As wide as the widest line with its tabs expanded.
        EXPECT_EQ(scroller->limit.x, 17);
    }
}

} // namespace
