// A small program on the curses platform alone, for the end-to-end tests of the terminal
// layer: it shows what it decodes, and ends in the ways a real program can end.
#include "tv/commands.h"
#include "tv/keys.h"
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
        row[i].glyph = static_cast<std::uint8_t>(text[i]);
    platform.writeRow(0, y, row.data(), size.x);
}

std::string describe(const TEvent& ev) {
    char line[128];
    if (ev.what == evKeyDown) {
        std::snprintf(line, sizeof line, "KEY %04X CHAR %02X STATE %04X", ev.keyDown.keyCode,
                      ev.keyDown.charCode, ev.keyDown.controlKeyState);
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

void drawAll(Platform& platform, const std::vector<std::string>& log, bool ascii, bool cursor) {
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
                TScreenCell{static_cast<std::uint8_t>(row * 64 + i), 0x07};
        platform.writeRow(0, 2 + row, cells.data(), 64);
    }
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
    bool cursor = false; // 'c' shows and hides the cursor at column 12 of row 6
    drawAll(*platform, log, ascii, cursor);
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
            case 'c':
                cursor = !cursor;
                log.push_back(cursor ? "CURSOR ON" : "CURSOR OFF");
                drawAll(*platform, log, ascii, cursor);
                continue;
            case 'r': {
                platform->suspend();
                // 3 tells that the program found the terminal in its ordinary modes.
                int status = platform->runProgram({"/bin/sh", "-c",
                                                   "stty -a | grep -q ' icanon' && stty -a | grep "
                                                   "-q ' echo ' && exit 3; exit 4"});
                platform->resume();
                log.push_back("RUN STATUS " + std::to_string(status));
                drawAll(*platform, log, ascii, cursor);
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
        drawAll(*platform, log, ascii, cursor);
    }
}
