// Terminal resizes: windows follow the desktop from the bounds they were last given, dialogs
// keep their size, and the menu bar and status line draw at every size.
#include "tests/support/app_harness.h"

#include "tv/dialog.h"
#include "tv/file_dialog.h"
#include "tv/keys.h"
#include "tv/menu.h"
#include "tv/menu_bar.h"
#include "tv/message_box.h"
#include "tv/scroll_bar.h"
#include "tv/scroller.h"
#include "tv/status_line.h"
#include "tv/sub_menu.h"
#include "tv/window.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TMenuBar* makeMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    auto file = std::make_unique<TSubMenu>("~F~ile", kbAltF);
    *file + std::make_unique<TMenuItem>("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt-X");
    auto window = std::make_unique<TSubMenu>("~W~indow", kbAltW);
    *window + std::make_unique<TMenuItem>("~Z~oom", cmZoom, kbF5, hcNoContext, "F5");
    auto menu = std::make_unique<TMenu>();
    *menu + std::move(file) + std::move(window);
    return new TMenuBar(r, std::move(menu));
}

TProgInit withMenu() {
    TProgInit init;
    init.createMenuBar = makeMenuBar;
    return init;
}

// Text that fills its view, so that any cell out of place shows.
class Filler : public TView {
public:
    Filler(const TRect& r, char letter) : TView(r), letter_(letter) {
        growMode = gfGrowHiX | gfGrowHiY;
    }
    void draw() override {
        TDrawBuffer b;
        for (int y = 0; y < size.y; ++y) {
            b.moveChar(0, static_cast<char>(letter_ + y % 3), 0x1E, size.x);
            writeLine(0, y, size.x, 1, b);
        }
    }

private:
    char letter_;
};

// Every cell of the screen.
std::vector<TScreenCell> cellsOf(const MemoryPlatform& screen) {
    std::vector<TScreenCell> cells;
    TPoint s = screen.screenSize();
    for (int y = 0; y < s.y; ++y) {
        for (int x = 0; x < s.x; ++x) {
            cells.push_back(screen.cellAt(x, y));
        }
    }
    return cells;
}

// The bounds of a view and of every view inside it, depth first.
std::vector<TRect> boundsOf(TView* v) {
    std::vector<TRect> all{v->getBounds()};
    if (auto* g = dynamic_cast<TGroup*>(v)) {
        for (int i = 0; i < g->count(); ++i) {
            std::vector<TRect> inner = boundsOf(g->at(i));
            all.insert(all.end(), inner.begin(), inner.end());
        }
    }
    return all;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

std::string sizesText(const std::vector<TPoint>& sizes) {
    std::string text;
    for (TPoint s : sizes) {
        text += " -> " + std::to_string(s.x) + "x" + std::to_string(s.y);
    }
    return text;
}

// Sequences of screen sizes that end where they began (80 x 25).
const std::vector<std::vector<TPoint>> roundTrips = {
    {{10, 5}, {80, 25}},
    {{40, 12}, {132, 43}, {80, 25}},
    {{2, 2}, {80, 25}},
    {{1, 1}, {80, 25}},
    {{79, 24}, {81, 26}, {80, 25}},
    {{1, 1}, {2, 2}, {10, 5}, {200, 60}, {13, 7}, {80, 25}},
};

class ResizeTest : public ::testing::Test {
protected:
    TestApp app{80, 25, withMenu()};

    // Three windows as the example has them, one with scroll bars and a scroller.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            TRect r(2 + i * 4, 1 + i * 2, 40 + i * 4, 12 + i * 2);
            auto* w = new TWindow(r, "Demo " + std::to_string(i + 1), static_cast<short>(i + 1));
            TRect inside = w->getExtent();
            inside.grow(-1, -1);
            w->insert(new Filler(inside, static_cast<char>('a' + 3 * i)));
            if (i == 1) {
                auto* h = new TScrollBar(w->standardScrollBarBounds(false));
                auto* v = new TScrollBar(w->standardScrollBarBounds(true));
                w->insert(h);
                w->insert(v);
                auto* scroller = new TScroller(TRect(20, 2, 36, 8), h, v);
                scroller->growMode = gfGrowHiX | gfGrowHiY;
                w->insert(scroller);
                scroller->setLimit(100, 50);
            }
            app.insertWindow(w);
            windows.push_back(w);
        }
        app.pump();
    }

    void resizeTo(TPoint s) {
        app.screen.pushResize(s.x, s.y);
        app.pump();
    }

    std::vector<TWindow*> windows;
};

TEST_F(ResizeTest, ResizesThatEndAtTheFirstSizeGiveTheFirstScreenBack) {
    const std::vector<TScreenCell> before = cellsOf(app.screen);
    std::vector<std::vector<TRect>> bounds;
    for (TWindow* w : windows) {
        bounds.push_back(boundsOf(w));
    }
    for (const auto& trip : roundTrips) {
        SCOPED_TRACE("80x25" + sizesText(trip));
        for (TPoint s : trip) {
            resizeTo(s);
        }
        for (std::size_t i = 0; i < windows.size(); ++i) {
            EXPECT_EQ(boundsOf(windows[i]), bounds[i]) << "window " << i + 1;
        }
        EXPECT_TRUE(cellsOf(app.screen) == before);
        EXPECT_EQ(app.screen.rowText(2, 2, 38), "┌────────────── Demo 1 ────────1─────┐");
    }
}

TEST_F(ResizeTest, BelowTheMinimumAWindowKeepsItsMinimumSizeAndIsCut) {
    resizeTo({10, 5});
    // Desktop 80 x 23 -> 10 x 3: (2, 1, 40, 12) scales to (0, 0, 5, 2), then grows to 16 x 6.
    EXPECT_EQ(windows[0]->getBounds(), TRect(0, 0, 16, 6));
    EXPECT_EQ(TProgram::deskTop->getBounds(), TRect(0, 1, 10, 4));
    // " Alt-X Exit " no longer fits.
    EXPECT_EQ(app.screen.rowText(4), "          ");
}

TEST_F(ResizeTest, WindowEdgesScaleFromTheirReferenceNotFromTheLastSize) {
    resizeTo({40, 12});
    // Desktop 40 x 10: x / 2 and y * 10 / 23, rounded; (2, 1, 40, 12) -> (1, 0, 20, 5), then
    // the minimum height.
    EXPECT_EQ(windows[0]->getBounds(), TRect(1, 0, 20, 6));
    resizeTo({120, 35});
    // Desktop 120 x 33 from 80 x 23: x * 1.5 and y * 33 / 23.
    EXPECT_EQ(windows[0]->getBounds(), TRect(3, 1, 60, 17));
}

TEST_F(ResizeTest, AWindowMovedOnASmallScreenScalesFromThere) {
    resizeTo({40, 12});
    // (10, 5, 48, 16) -> (5, 2, 24, 7), then the minimum height.
    ASSERT_EQ(windows[2]->getBounds(), TRect(5, 2, 24, 8));
    app.screen.pushKey(kbCtrlF5);
    app.screen.pushKey(kbRight);
    app.screen.pushKey(kbEnter);
    app.pump();
    ASSERT_EQ(windows[2]->getBounds(), TRect(6, 2, 25, 8));
    resizeTo({80, 25});
    // (6, 2, 25, 8) on 40 x 10 -> x * 2, y * 23 / 10.
    EXPECT_EQ(windows[2]->getBounds(), TRect(12, 5, 50, 18));
}

TEST_F(ResizeTest, AZoomedWindowStaysZoomedAndUnzoomsToItsBoundsOnTheNewSize) {
    TWindow* w = windows[2];
    app.screen.pushKey(kbF5);
    app.pump();
    ASSERT_EQ(w->getBounds(), TRect(0, 0, 80, 23));
    resizeTo({40, 12});
    EXPECT_EQ(w->getBounds(), TRect(0, 0, 40, 10));
    EXPECT_TRUE(w->isZoomed());
    resizeTo({80, 25});
    EXPECT_EQ(w->getBounds(), TRect(0, 0, 80, 23));
    resizeTo({40, 12});
    app.screen.pushKey(kbF5);
    app.pump();
    // (10, 5, 48, 16) on 80 x 23 -> on 40 x 10: (5, 2, 24, 7), then the minimum height.
    EXPECT_EQ(w->getBounds(), TRect(5, 2, 24, 8));
}

TEST_F(ResizeTest, AModelessDialogKeepsItsSizeAndMovesBackOnTheScreen) {
    auto* d = new TDialog(TRect(30, 10, 70, 19), "Box");
    auto* button = new TView(TRect(3, 5, 13, 7));
    d->insert(button);
    app.insertWindow(d);
    resizeTo({60, 20});
    // Desktop 60 x 18: moved left to 20 so that its 40 columns fit; its 9 rows fit at 9.
    EXPECT_EQ(d->getBounds(), TRect(20, 9, 60, 18));
    resizeTo({30, 8});
    // Larger than the desktop of 30 x 6: at the top left, cut, not squeezed.
    EXPECT_EQ(d->getBounds(), TRect(0, 0, 40, 9));
    EXPECT_EQ(button->getBounds(), TRect(3, 5, 13, 7));
    resizeTo({80, 25});
    EXPECT_EQ(d->getBounds(), TRect(30, 10, 70, 19));
}

TEST_F(ResizeTest, ADialogMovedByTheUserOnASmallScreenIsNotSqueezed) {
    resizeTo({30, 8});
    auto* d = new TDialog(TRect(0, 0, 40, 9), "Box");
    app.insertWindow(d);
    app.screen.pushKey(kbCtrlF5);
    app.screen.pushKey(kbRight);
    app.screen.pushKey(kbEnter);
    app.pump();
    EXPECT_EQ(d->getBounds(), TRect(1, 0, 41, 9));
}

TEST_F(ResizeTest, TheFileDialogKeepsItsLayoutWhileTheScreenChanges) {
    TFileDialog dialog("*.ELM", "Open a file", "~N~ame", fdOpenButton, 1);
    std::vector<TRect> atStart;
    std::vector<TScreenCell> screenAtStart;
    std::vector<std::pair<TPoint, TRect>> seen;
    auto look = [&] {
        app.screen.pushAction([&] {
            seen.emplace_back(app.screen.screenSize(), dialog.getBounds());
            for (int i = 0; i < dialog.count(); ++i) {
                EXPECT_EQ(dialog.at(i)->getBounds(), atStart[static_cast<std::size_t>(i)]);
            }
        });
    };
    app.screen.pushAction([&] {
        screenAtStart = cellsOf(app.screen);
        for (int i = 0; i < dialog.count(); ++i) {
            atStart.push_back(dialog.at(i)->getBounds());
        }
    });
    for (const auto& trip : roundTrips) {
        for (TPoint s : trip) {
            app.screen.pushResize(s.x, s.y);
            look();
        }
    }
    std::vector<TScreenCell> screenAtEnd;
    app.screen.pushAction([&] { screenAtEnd = cellsOf(app.screen); });
    app.screen.pushKey(kbEsc);
    EXPECT_EQ(TProgram::deskTop->execView(&dialog), cmCancel);
    ASSERT_FALSE(screenAtStart.empty());
    EXPECT_TRUE(screenAtEnd == screenAtStart);
    // Centred on the 80 x 23 desktop: (15, 2); on 10 x 3 it is at the top left, on 132 x 41
    // where it was, on 40 x 10 moved left and up as far as it goes.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(TPoint{10, 5}, TRect(0, 0, 49, 19)));
    EXPECT_EQ(seen[1], std::make_pair(TPoint{80, 25}, TRect(15, 2, 64, 21)));
    EXPECT_EQ(seen[2], std::make_pair(TPoint{40, 12}, TRect(0, 0, 49, 19)));
    EXPECT_EQ(seen[3], std::make_pair(TPoint{132, 43}, TRect(15, 2, 64, 21)));
}

TEST_F(ResizeTest, AMessageBoxKeepsItsSizeAndComesBackWhereItWas) {
    std::vector<TRect> seen;
    auto boxBounds = [&] { seen.push_back(TProgram::application->current->getBounds()); };
    app.screen.pushAction(boxBounds);
    app.screen.pushResize(30, 6);
    app.screen.pushAction(boxBounds);
    app.screen.pushResize(80, 25);
    app.screen.pushAction(boxBounds);
    app.screen.pushKey(kbEsc);
    EXPECT_EQ(messageBox("Hello", mfInformation | mfOKButton), cmCancel);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], TRect(20, 7, 60, 16));
    EXPECT_EQ(seen[1], TRect(0, 0, 40, 9));
    EXPECT_EQ(seen[2], TRect(20, 7, 60, 16));
}

TEST_F(ResizeTest, DialogsOpenedOnASmallScreenShowTheirTopLeftCorner) {
    resizeTo({40, 12});
    // Centred on the desktop of 40 x 10, the 49 x 19 file dialog would start at (-4, -4).
    TFileDialog dialog("*.ELM", "Open a file", "~N~ame", fdOpenButton, 1);
    TRect dialogBounds;
    app.screen.pushAction([&] { dialogBounds = dialog.getBounds(); });
    app.screen.pushKey(kbEsc);
    TProgram::deskTop->execView(&dialog);
    EXPECT_EQ(dialogBounds, TRect(0, 0, 49, 19));
    // The 40 x 9 message box, centred on 40 x 10, fits; on 30 x 6 it would start at (-5, -2).
    resizeTo({30, 6});
    TRect boxBounds;
    app.screen.pushAction([&] { boxBounds = TProgram::application->current->getBounds(); });
    app.screen.pushKey(kbEsc);
    messageBox("Hello", mfInformation | mfOKButton);
    EXPECT_EQ(boxBounds, TRect(0, 0, 40, 9));
}

TEST(ResizeSmallScreens, MenuBarAndStatusLineDrawAtEveryWidth) {
    TestApp app(80, 25, withMenu());
    // Items show whole or not at all: " File " from column 1, " Window " after it, each with
    // its hot letter.
    struct Row {
        int width;
        std::string text;
        std::string attrs;
    };
    const std::vector<Row> menuRows = {{80, "  File  Window ", "nnhnnnnnhnnnnnn"},
                                       {15, "  File  Window ", "nnhnnnnnhnnnnnn"},
                                       {14, "  File ", "nnhnnnn"},
                                       {7, "  File ", "nnhnnnn"},
                                       {6, "", ""},
                                       {1, "", ""}};
    for (const Row& row : menuRows) {
        SCOPED_TRACE(row.width);
        app.screen.pushResize(row.width, 25);
        app.pump();
        const auto pad = static_cast<std::size_t>(row.width) - row.text.size();
        EXPECT_EQ(app.screen.rowText(0), row.text + std::string(pad, ' '));
        EXPECT_EQ(attrLetters(app.screen, 0, {{0x70, 'n'}, {0x74, 'h'}}),
                  row.attrs + std::string(pad, 'n'));
    }
    for (int width = 80; width >= 1; --width) {
        SCOPED_TRACE(width);
        app.screen.pushResize(width, 25);
        app.pump();
        const std::string status = width >= 12 ? " Alt-X Exit " : "";
        EXPECT_EQ(app.screen.rowText(24),
                  status + std::string(static_cast<std::size_t>(width) - status.size(), ' '));
        for (int y : {0, 24}) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t a = app.screen.attrAt(x, y);
                EXPECT_TRUE(a == 0x70 || a == 0x74) << "column " << x << " row " << y;
            }
        }
    }
}

TEST(ResizeSmallScreens, TwoRowsShowTheMenuBarAndTheStatusLineOneRowTheMenuBar) {
    TestApp app(80, 25, withMenu());
    auto* w = new TWindow(TRect(2, 1, 40, 12), "W", 1);
    app.insertWindow(w);
    app.screen.pushResize(20, 2);
    app.pump();
    EXPECT_EQ(app.screen.rowText(0), "  File  Window      ");
    EXPECT_EQ(app.screen.rowText(1), " Alt-X Exit         ");
    EXPECT_EQ(TProgram::deskTop->size, (TPoint{20, 0}));
    // (2, 1, 40, 12) -> (1, 0, 10, 0) and the minimum size; a move where the desktop has no
    // room.
    ASSERT_EQ(w->getBounds(), TRect(1, 0, 17, 6));
    app.screen.pushKey(kbCtrlF5);
    app.screen.pushKey(kbRight);
    app.screen.pushKey(kbEnter);
    app.pump();
    ASSERT_EQ(w->getBounds(), TRect(2, 0, 18, 6));
    app.screen.pushResize(20, 1);
    app.pump();
    EXPECT_EQ(app.screen.rowText(0), "  File  Window      ");
    app.screen.pushResize(1, 1);
    app.pump();
    EXPECT_EQ(app.screen.rowText(0), " ");
    EXPECT_EQ(app.screen.attrAt(0, 0), 0x70);
    // Keys and clicks on the tiny screen harm nothing.
    for (std::uint16_t key : {kbF5, kbCtrlF5, kbRight, kbEnter, kbF10, kbEsc, kbAltF, kbEsc}) {
        app.screen.pushKey(key);
    }
    app.screen.pushClick({0, 0});
    app.screen.pushKey(kbEsc);
    app.pump();
    // Nothing done on a screen without a desktop changes where the window goes back to.
    app.screen.pushResize(80, 25);
    app.pump();
    EXPECT_EQ(w->getBounds(), TRect(2, 1, 40, 12));
    EXPECT_EQ(app.screen.rowText(2, 2, 38),
              "╔═[■]" + repeat("═", 12) + " W " + repeat("═", 11) + "1═[↑]═╗");
}

TEST(ResizeSmallScreens, AWindowOpenedWhereTheDesktopHasNoRowsFollowsItsWidthOnly) {
    TestApp app(80, 25, withMenu());
    app.screen.pushResize(20, 2);
    app.pump();
    ASSERT_EQ(TProgram::deskTop->size, (TPoint{20, 0}));
    auto* w = new TWindow(TRect(0, 0, 20, 6), "W", 1);
    app.insertWindow(w);
    // Its columns scale from the twenty it was opened on; its rows had nothing to scale
    // from and stay as they were given.
    app.screen.pushResize(80, 25);
    app.pump();
    EXPECT_EQ(w->getBounds(), TRect(0, 0, 80, 6));
}

} // namespace
