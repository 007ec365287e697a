// UTF-8 text on the memory screen, rows written by hand: a valid UTF-8 character shows as
// itself (a wide one in two cells), every other byte as its code page 437 glyph, and nothing
// that is not printable reaches the screen raw.

#include "tests/support/app_harness.h"

#include "tv/keys.h"
#include "tv/menu.h"
#include "tv/menu_bar.h"
#include "tv/static_text.h"
#include "tv/status_line.h"
#include "tv/sub_menu.h"
#include "tv/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Lines of text, each drawn with one moveStr across the whole view.
class TTextLines : public TView {
public:
    TTextLines(const TRect& bounds, std::vector<std::string> someLines)
        : TView(bounds), lines(std::move(someLines)) {}

    void draw() override {
        TDrawBuffer b;
        for (int y = 0; y < size.y; ++y) {
            b.moveChar(0, ' ', 0x1E, size.x);
            if (static_cast<std::size_t>(y) < lines.size()) {
                b.moveStr(0, lines[static_cast<std::size_t>(y)], 0x1E);
            }
            writeLine(0, y, size.x, 1, b);
        }
    }

    std::vector<std::string> lines;
};

// A window at the desktop's top left whose interior, ten columns wide, shows the lines.
TWindow* textWindow(TestApp& app, std::vector<std::string> lines, TRect bounds = {0, 0, 12, 9}) {
    auto window = std::make_unique<TWindow>(bounds, "", wnNoNumber);
    TRect inner = window->getExtent();
    inner.grow(-1, -1);
    window->insert(std::make_unique<TTextLines>(inner, std::move(lines)));
    return app.insertWindow(window.release());
}

TEST(Utf8Screen, EachKindOfTextShowsAsDescribed) {
    TestApp app(40, 12);
    textWindow(app, {
                        "Mail Grüße",            // ASCII and Latin letters in UTF-8
                        "abcdefghi\xE6\x97\xA5", // 日 in the last column: no room
                        "abcdefgh\xE6\x97\xA5",  // 日 in the last two columns
                        "bad \xFF \xC3( \xA9",   // invalid bytes, a lone continuation
                        "\x1B[31mred",           // an escape sequence
                        "\xE2\x80\xAE"
                        "abc \xC2\x9B",         // U+202E and the C1 control CSI
                        "\xCC\x81\xE2\x80\x8B", // a combining accent, a zero-width space
                    });
    app.flushScreen();
    // The desktop starts on row 1, the window's interior on row 2 and column 1.
    EXPECT_EQ(app.screen.rowText(2, 0, 12), "║Mail Grüße║");
    EXPECT_EQ(app.screen.rowText(3, 0, 12), "║abcdefghi ║");
    EXPECT_EQ(app.screen.rowText(4, 0, 12), "║abcdefgh日║");
    EXPECT_EQ(app.screen.rowText(5, 0, 12), "║bad \u00A0 ├( ⌐║");
    EXPECT_EQ(app.screen.rowText(6, 0, 12), "║←[31mred  ║");
    EXPECT_EQ(app.screen.rowText(7, 0, 12), "║ΓÇ«abc ┬¢ ║");
    EXPECT_EQ(app.screen.rowText(8, 0, 12), "║╠üΓÇï     ║");
    // 日 takes columns 9 and 10: the first holds it, the second its right half.
    EXPECT_TRUE(app.screen.cellAt(9, 4).wide);
    EXPECT_EQ(app.screen.charAt(10, 4), TScreenCell::rightHalf);
    EXPECT_EQ(app.screen.charAt(11, 4), U'║');
    EXPECT_EQ(app.screen.charAt(10, 3), U' ');
}

TEST(Utf8Screen, AWideCharacterCutByAWindowInFrontLeavesABlank) {
    TestApp app(40, 12);
    textWindow(app, {"日本語日本語"}, TRect(0, 0, 16, 6));
    // The window in front starts at column 4: 本 at columns 3 and 4 loses its right half.
    app.insertWindow(new TWindow(TRect(4, 0, 20, 6), "", wnNoNumber));
    app.flushScreen();
    EXPECT_EQ(app.screen.rowText(2, 0, 5), "│日 ║");
    // Moved so that its edge falls on the left half of 語, the character is still blank.
    TProgram::deskTop->current->moveTo(6, 0);
    app.flushScreen();
    EXPECT_EQ(app.screen.rowText(2, 0, 7), "│日本 ║");
}

TEST(Utf8Screen, TitlesHintsAndWrappedTextCountCells) {
    TestApp app(40, 12);
    // A title is cut to width - 10 cells and centred by its cells.
    // Here 日 would take cells 10 and 11: it is left out, not split.
    app.insertWindow(new TWindow(TRect(0, 0, 20, 6), "Grüße aus日本", wnNoNumber));
    app.flushScreen();
    EXPECT_EQ(app.screen.rowText(1, 0, 20), "╔═[■]Grüße aus [↑]═╗");

    // Static text breaks at a blank within its width in cells and centres by cells.
    auto dialog = std::make_unique<TWindow>(TRect(0, 0, 14, 6), "", wnNoNumber);
    dialog->insert(
        std::make_unique<TStaticText>(TRect(1, 1, 13, 5), "Öffne die Datei 日本語.ELM\n\x03日本"));
    app.insertWindow(dialog.release());
    app.flushScreen();
    EXPECT_EQ(app.screen.rowText(2, 1, 12), "Öffne die   ");
    EXPECT_EQ(app.screen.rowText(3, 1, 12), "Datei       ");
    EXPECT_EQ(app.screen.rowText(4, 1, 12), "日本語.ELM  ");
    EXPECT_EQ(app.screen.rowText(5, 1, 12), "    日本    ");
}

constexpr std::uint16_t cmShowFree = 150;
constexpr std::uint16_t cmOpenFile = 151;

class TGreetingStatusLine : public TStatusLine {
public:
    using TStatusLine::TStatusLine;
    std::string hint(std::uint16_t) override { return "Grüße: 日本語"; }
};

TStatusLine* greetingStatusLine(TRect r) {
    r.a.y = r.b.y - 1;
    std::vector<TStatusDef> defs;
    // An item without a key only shows; no key may set it off.
    defs.push_back(TStatusDef(0, 0xFFFF) + TStatusItem("~F1~ Hilfe", kbF1, cmQuit) +
                   TStatusItem("Frei", kbNoKey, cmShowFree));
    return new TGreetingStatusLine(r, std::move(defs));
}

TMenuBar* germanMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    auto file = std::make_unique<TSubMenu>("~D~atei", kbAltD);
    *file + std::make_unique<TMenuItem>("Ö~f~fnen 日本", cmOpenFile, kbF3, hcNoContext, "F3") +
        std::make_unique<TMenuItem>("~E~nde", cmQuit, kbAltX, hcNoContext, "Alt-X");
    auto menu = std::make_unique<TMenu>();
    *menu + std::move(file) + std::make_unique<TSubMenu>("~Ü~bersicht", kbAltU);
    return new TMenuBar(r, std::move(menu));
}

TEST(Utf8Screen, TheStatusLineCutsItsHintInCellsAndTypedCharactersSetOffNoItem) {
    TProgInit init;
    init.createStatusLine = greetingStatusLine;
    TestApp app(30, 8, init);
    app.flushScreen();
    // Items " F1 Hilfe " and " Frei ", then "│ " and twelve cells of hint: 語 does not fit.
    EXPECT_EQ(app.screen.rowText(7), " F1 Hilfe  Frei │ Grüße: 日本 ");
    EXPECT_EQ(app.screen.charAt(29, 7), U' ');
    app.screen.pushText("é日");
    app.pump();
    EXPECT_TRUE(app.commands.empty());
}

TEST(Utf8Screen, MenusMeasureTheirItemsInCells) {
    TProgInit init;
    init.createMenuBar = germanMenuBar;
    TestApp app(40, 12, init);
    app.screen.pushKey(kbAltD);
    std::vector<std::string> rows;
    app.screen.pushAction([&] {
        app.flushScreen();
        for (int y = 0; y < 5; ++y) {
            rows.push_back(app.screen.rowText(y, 0, 24));
        }
    });
    app.screen.pushKey(kbEsc);
    app.pump();
    // The widest item: "Öffnen 日本" (11 cells) + 6, + the key text + 2 = 21 columns, from
    // column 1 (the box's blank columns included).
    const std::vector<std::string> expected = {
        "  Datei  Übersicht      ", "░ ┌─────────────────┐ ░░", "░ │ Öffnen 日本  F3 │ ░░",
        "░ │ Ende      Alt-X │ ░░", "░ └─────────────────┘ ░░",
    };
    EXPECT_EQ(rows, expected);
}

TMenuBar* shortMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    auto file = std::make_unique<TSubMenu>("~D~atei", kbAltD);
    *file + std::make_unique<TMenuItem>("~E~nde", cmQuit, kbAltX, hcNoContext, "Strg-Ü");
    auto menu = std::make_unique<TMenu>();
    *menu + std::move(file);
    return new TMenuBar(r, std::move(menu));
}

TEST(Utf8Screen, MenusMeasureTheirKeyTextsInCells) {
    TProgInit init;
    init.createMenuBar = shortMenuBar;
    TestApp app(40, 12, init);
    app.screen.pushKey(kbAltD);
    std::vector<std::string> rows;
    app.screen.pushAction([&] {
        app.flushScreen();
        for (int y = 1; y < 4; ++y) {
            rows.push_back(app.screen.rowText(y, 0, 22));
        }
    });
    app.screen.pushKey(kbEsc);
    app.pump();
    // "Ende" (4 cells) + 6, + "Strg-Ü" (6 cells in 7 bytes) + 2 = 18 columns, the key text
    // right-aligned one blank before the frame.
    const std::vector<std::string> expected = {
        "░ ┌──────────────┐ ░░░",
        "░ │ Ende  Strg-Ü │ ░░░",
        "░ └──────────────┘ ░░░",
    };
    EXPECT_EQ(rows, expected);
}

} // namespace
