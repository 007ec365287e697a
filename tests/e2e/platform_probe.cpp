// A small program on the curses platform alone, for the end-to-end tests of the terminal
// layer: it shows what it decodes, and ends in the ways a real program can end.
#include "tv/commands.h"
#include "tv/keys.h"
#include "tv/platform/cp437.h"
#include "tv/platform/curses_platform.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void putText(Platform& platform, int y, const std::string& text, std::uint8_t attr = 0x1E) {
    TPoint size = platform.screenSize();
    std::vector<TScreenCell> row(static_cast<std::size_t>(size.x), TScreenCell{' ', attr});
    for (std::size_t i = 0; i < text.size() && i < row.size(); ++i)
        row[i].ch = static_cast<unsigned char>(text[i]);
    platform.writeRow(0, y, row.data(), size.x);
}

// Row 1: wide characters. Each layout puts them where the other has halves of others or
// narrow letters, so that switching redraws cells that a wide character covered.
void drawWide(Platform& platform, bool shifted) {
    const std::u32string layouts[2] = {U"日本語abc", U"x日y本z語"};
    std::vector<TScreenCell> row;
    for (char32_t c : layouts[shifted ? 1 : 0]) {
        bool wide = c >= 0x3000;
        row.push_back(TScreenCell{c, 0x1E, wide});
        if (wide)
            row.push_back(TScreenCell{TScreenCell::rightHalf, 0x1E, false});
    }
    platform.writeRow(0, 1, row.data(), static_cast<int>(row.size()));
}

std::string describe(const TEvent& ev) {
    char line[128];
    if (ev.what == evKeyDown) {
        int n = std::snprintf(line, sizeof line, "KEY %04X CHAR %02X STATE %04X",
                              ev.keyDown.keyCode, ev.keyDown.charCode, ev.keyDown.controlKeyState);
        if (ev.keyDown.character >= 0x80)
            std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), " U+%04X",
                          static_cast<unsigned>(ev.keyDown.character));
    } else if (ev.what & evMouse) {
        std::snprintf(line, sizeof line, "MOUSE %04X AT %d,%d BUTTONS %d FLAGS %d WHEEL %d",
                      ev.what, ev.mouse.where.x, ev.mouse.where.y, ev.mouse.buttons,
                      ev.mouse.eventFlags, ev.mouse.wheel);
    } else {
        std::snprintf(line, sizeof line, "COMMAND %d", ev.message.command);
    }
    return line;
}

// Row 6: sixteen cells, cell i in background colour i and foreground colour 15 - i.
void drawColours(Platform& platform) {
    std::vector<TScreenCell> cells(16);
    for (int i = 0; i < 16; ++i)
        cells[static_cast<std::size_t>(i)] = TScreenCell{
            static_cast<std::uint8_t>('A' + i), static_cast<std::uint8_t>(i << 4 | (15 - i))};
    platform.writeRow(0, 6, cells.data(), 16);
}

void drawAll(Platform& platform, const std::vector<std::string>& log, bool ascii, bool cursor,
             bool shifted) {
    TPoint size = platform.screenSize();
    for (int y = 0; y < size.y; ++y)
        putText(platform, y, "");
    char title[64];
    std::snprintf(title, sizeof title, "PROBE READY %dx%d COLOURS %d%s", size.x, size.y,
                  platform.colourCount(), ascii ? " ASCII" : "");
    putText(platform, 0, title, 0x70);
    // All 256 bytes, 64 a row: each shows as its glyph, none as a control byte.
    for (int row = 0; row < 4; ++row) {
        std::vector<TScreenCell> cells(64);
        for (int i = 0; i < 64; ++i)
            cells[static_cast<std::size_t>(i)] =
                TScreenCell{Cp437::codePoint(static_cast<std::uint8_t>(row * 64 + i)), 0x07};
        platform.writeRow(0, 2 + row, cells.data(), 64);
    }
    drawWide(platform, shifted);
    drawColours(platform);
    int y = 7;
    for (auto it = log.rbegin(); it != log.rend() && y < size.y; ++it, ++y)
        putText(platform, y, *it);
    platform.setCursor(TPoint{12, 6}, cursor);
    platform.flush();
}

} // namespace

// --ascii: the screen as a system without a UTF-8 locale shows it.
int main(int argc, char** argv) {
    bool ascii = argc > 1 && std::strcmp(argv[1], "--ascii") == 0;
    std::unique_ptr<Platform> platform =
        ascii ? std::make_unique<CursesPlatform>(true) : makeCursesPlatform();
    std::vector<std::string> log;
    bool cursor = false;  // 'c' shows and hides the cursor at column 12 of row 6
    bool shifted = false; // 'w' switches the layout of the wide characters
    drawAll(*platform, log, ascii, cursor, shifted);
    for (;;) {
        TEvent ev;
        if (!platform->waitEvent(ev, -1))
            continue;
        if (ev.what == evKeyDown) {
            switch (ev.keyDown.keyCode) {
            case 'q':
            case kbAltX:
                return 0;
            case 't':
                throw std::runtime_error("probe exception");
            case 's':
                std::raise(SIGSEGV);
                break;
            case 'w':
                shifted = !shifted;
                log.push_back(shifted ? "WIDE SHIFTED" : "WIDE PLAIN");
                drawAll(*platform, log, ascii, cursor, shifted);
                continue;
            case 'c':
                cursor = !cursor;
                log.push_back(cursor ? "CURSOR ON" : "CURSOR OFF");
                drawAll(*platform, log, ascii, cursor, shifted);
                continue;
            case 'r': {
                platform->suspend();
                // 3 tells that the program found the terminal in its ordinary modes.
                int status = platform->runProgram({"/bin/sh", "-c",
                                                   "stty -a | grep -q ' icanon' && stty -a | grep "
                                                   "-q ' echo ' && exit 3; exit 4"});
                platform->resume();
                log.push_back("RUN STATUS " + std::to_string(status));
                drawAll(*platform, log, ascii, cursor, shifted);
                continue;
            }
            default:
                break;
            }
        }
        if (ev.what == evCommand && ev.message.command == cmQuit)
            return 0;
        log.push_back(describe(ev));
        if (log.size() > 16)
            log.erase(log.begin());
        drawAll(*platform, log, ascii, cursor, shifted);
    }
}
