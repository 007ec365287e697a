/*
 * Checks how a view's colour number becomes a screen attribute. A view looks the number up in its
 * own palette, its owner looks up the result in turn, and the application's palette at the end
 * gives the attribute. The tests cover the three window palettes, views without a palette or
 * owner, numbers out of range, and the monochrome palette with its missing shadows.
 */
#include "tests/support/app_harness.h"

#include "tv/background.h"
#include "tv/window.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A view that asks for the window's text colours (6 normal, 7 selected), as scrollers do.
class TextView : public TView {
public:
    explicit TextView(const TRect& r) : TView(r) {}
    const TPalette& getPalette() const override {
        // Palette entries count from 1, so index 1 gives 6 and index 2 gives 7. It is static
        // because the function returns a reference to it.
        static const TPalette p(std::string_view("\x06\x07", 2));
        return p;
    }
};

struct PaletteCase {
    int windowPalette;
    std::uint8_t normal;
    std::uint8_t selected;
    std::uint8_t activeFrame;
    std::uint8_t passiveFrame;
};

// GoogleTest finds this by its name and argument type and uses it to describe a parameter, which
// would otherwise be printed as raw bytes.
void PrintTo(const PaletteCase& c, std::ostream* os) {
    const char* names[] = {"blue", "cyan", "gray"};
    *os << (c.windowPalette >= 0 && c.windowPalette < 3 ? names[c.windowPalette] : "other")
        << " window";
}

class PaletteTest : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteTest, WindowColoursResolveThroughTheOwners) {
    TestApp app(40, 12);
    auto* w = new TWindow(TRect(0, 0, 20, 8), "", wnNoNumber);
    w->palette = GetParam().windowPalette;
    auto* text = new TextView(TRect(1, 1, 19, 7));
    w->insert(text);
    app.insertWindow(w);
    // For the blue window, 1 becomes 6 in the view, 13 in the window and 0x1E in the application.
    EXPECT_EQ(text->getColor(1), GetParam().normal);
    EXPECT_EQ(text->getColor(2), GetParam().selected);
    // Two indexes in one call: the low byte gives the low attribute and the high byte the high
    // one, 0x711E for the blue window.
    EXPECT_EQ(text->getColor(0x0201), GetParam().normal | GetParam().selected << 8);
    EXPECT_EQ(w->getColor(2), GetParam().activeFrame);
    EXPECT_EQ(w->getColor(1), GetParam().passiveFrame);
}

INSTANTIATE_TEST_SUITE_P(Windows, PaletteTest,
                         ::testing::Values(PaletteCase{wpBlueWindow, 0x1E, 0x71, 0x1F, 0x17},
                                           PaletteCase{wpCyanWindow, 0x3E, 0x21, 0x3F, 0x37},
                                           PaletteCase{wpGrayWindow, 0x70, 0x7F, 0x7F, 0x70}));

TEST(PaletteResolution, ViewWithoutPalettePassesIndexesOn) {
    TestApp app(40, 12);
    auto* w = new TWindow(TRect(0, 0, 20, 8), "", wnNoNumber);
    auto* plain = new TView(TRect(1, 1, 5, 5));
    w->insert(plain);
    app.insertWindow(w);
    // The index reaches the window unchanged, so 6 gives the same text colour that TextView gets
    // by asking for 1.
    EXPECT_EQ(plain->getColor(6), 0x1E);
    EXPECT_EQ(plain->getColor(3), 0x1A); // icons
}

TEST(PaletteResolution, IndexesOutsideAPaletteGiveTheErrorColour) {
    TestApp app(40, 12);
    auto* w = new TWindow(TRect(0, 0, 20, 8), "", wnNoNumber);
    auto* text = new TextView(TRect(1, 1, 19, 7));
    w->insert(text);
    app.insertWindow(w);
    // TextView has two entries, so 3 is past its end, and 0 is before the first one.
    EXPECT_EQ(text->getColor(3), errorAttr);
    EXPECT_EQ(text->getColor(0), errorAttr);
    EXPECT_EQ(w->getColor(9), errorAttr);
}

TEST(PaletteResolution, DesktopAndMenuColours) {
    TestApp app(40, 12);
    EXPECT_EQ(TProgram::deskTop->background->getColor(1), 0x71);
    EXPECT_EQ(app.mapColor(2), 0x70); // menu normal
    EXPECT_EQ(app.mapColor(3), 0x78); // menu disabled
    EXPECT_EQ(app.mapColor(4), 0x74); // hot letter
    EXPECT_EQ(app.mapColor(5), 0x20); // selection
    EXPECT_EQ(app.mapColor(7), 0x24); // selected hot letter
    EXPECT_EQ(app.getPalette().size(), 63);
}

TEST(PaletteResolution, ApplicationEntriesOfTheThreeWindowPalettes) {
    TestApp app(40, 12);
    struct Entry {
        int index;
        std::uint8_t attr;
    };
    // frame passive, frame active, icons, scroll bar page, scroll bar arrows, text, selected
    const Entry entries[] = {
        {8, 0x17},  {9, 0x1F},  {10, 0x1A}, {11, 0x31}, {12, 0x31}, {13, 0x1E}, {14, 0x71},
        {16, 0x37}, {17, 0x3F}, {18, 0x3A}, {19, 0x13}, {20, 0x13}, {21, 0x3E}, {22, 0x21},
        {24, 0x70}, {25, 0x7F}, {26, 0x7A}, {27, 0x13}, {28, 0x13}, {29, 0x70}, {30, 0x7F},
    };
    for (const Entry& e : entries) {
        EXPECT_EQ(app.mapColor(static_cast<std::uint8_t>(e.index)), e.attr) << "entry " << e.index;
    }
    EXPECT_EQ(app.mapColor(6), 0x28); // menu: selected and disabled
}

TEST(PaletteResolution, ViewOutsideAnyOwnerUsesItsOwnPaletteOnly) {
    TextView loose(TRect(0, 0, 1, 1));
    // With no owner to go on to, the view's own entry 6 is returned as the attribute itself.
    EXPECT_EQ(loose.getColor(1), 0x06);
}

} // namespace

namespace {

TEST(MonochromeScreen, NoShadowsAndTheMonochromeColours) {
    auto platform = std::make_unique<MemoryPlatform>(40, 12);
    // Set before the platform is moved into the application, which picks its palette from it. The
    // reference taken next stays valid, since the move passes on ownership and not the object.
    platform->colours = 0;
    MemoryPlatform& screen = *platform;
    resetCommandSet();
    TApplication app(std::move(platform));
    auto* w = new TWindow(TRect(2, 1, 22, 7), "", wnNoNumber);
    app.insertWindow(w);
    app.flushScreen();
    EXPECT_EQ(TProgram::appPalette, apMonochrome);
    // Under the window's right edge, where a shadow would be, the desktop keeps its colour.
    EXPECT_EQ(screen.attrAt(22, 4), screen.attrAt(30, 4));
    EXPECT_EQ(screen.attrAt(3, 2), 0x0F);  // active frame
    EXPECT_EQ(screen.attrAt(0, 11), 0x70); // status line
}

TEST(MonochromeScreen, ColourScreensCastShadows) {
    TestApp app(40, 12);
    auto* w = new TWindow(TRect(2, 1, 22, 7), "", wnNoNumber);
    app.insertWindow(w);
    app.flushScreen();
    // The same window and the same cell as in the monochrome test, here with the shadow's
    // attribute.
    EXPECT_EQ(app.screen.attrAt(22, 4), 0x08);
}

} // namespace
