// libFuzzer target: any bytes as a mailbox, shown by the real application on the memory
// screen and driven by random keys, mouse events and screen sizes. The overview line of every
// message must take its 83 cells with the separators in their columns, and after every event
// no cell of the screen may hold a character that is not printable, whatever the mailbox holds
// (the header strip, the overview, the body and the header window all draw its texts).

#include "app/my_app.h"
#include "app/open_mailbox.h"
#include "fuzz_check.h"
#include "mailbox/messages_collection.h"
#include "memory_file.h"
#include "mime/encoded_words.h"
#include "tv/cell_text.h"
#include "tv/keys.h"
#include "tv/mem_mgr.h"
#include "tv/platform/memory_platform.h"
#include "tv/view.h"
#include "unprintable.h"
#include "views/overview_line.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int maxEvents = 48;
constexpr std::int32_t maxOverviewLines = 64;

// Keys of the mailbox windows and the window commands; none opens a file dialog, the editor
// or the menus, so that nothing is written anywhere.
constexpr std::array<std::uint16_t, 27> keys = {
    kbUp,    kbDown,     kbLeft,     kbRight,    kbPgUp,      kbPgDn,     kbHome,
    kbEnd,   kbCtrlPgUp, kbCtrlPgDn, kbCtrlLeft, kbCtrlRight, kbCtrlHome, kbCtrlEnd,
    kbTab,   kbShiftTab, kbEnter,    kbEsc,      kbF5,        kbF6,       kbAltF6,
    kbAltF3, kbAltO,     kbAltH,     kbAltV,     kbCtrlF5,    kbShiftTab};

// The framework's command set as a fresh program starts with it.
void resetCommands() {
    TView::setCommands(TView::initialCommands());
    TView::commandSetChanged = false;
}

void requireOverviewLine(const MessageInfo& info) {
    const std::string line = overviewLine(info);
    require(cellWidth(line) == 83, "an overview line takes 83 cells");
    // Flags (2), separator, sender (8), separator, from (20), separator, subject (50).
    for (int separator : {2, 11, 32}) {
        const std::size_t at = bytesFittingCells(line, separator);
        require(shownCharAt(line, at).ch == U'\u2502', "the separators stand in their columns");
    }
}

void requireScreen(const MemoryPlatform& screen) {
    const TPoint size = screen.screenSize();
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const TScreenCell cell = screen.cellAt(x, y);
            if (cell.ch != TScreenCell::rightHalf) {
                require(!unprintable(cell.ch), "only printable characters on the screen");
            }
        }
    }
}

void queueEvent(MemoryPlatform& screen, FuzzedDataProvider& input) {
    const TPoint size = screen.screenSize();
    // Below the menu bar and above the status line: no menu, no status item.
    const TPoint where{input.ConsumeIntegralInRange(0, std::max(0, size.x - 1)),
                       input.ConsumeIntegralInRange(1, std::max(1, size.y - 2))};
    switch (input.ConsumeIntegralInRange(0, 9)) {
    case 0:
        screen.pushClick(where);
        break;
    case 1:
        screen.pushWheel(where, input.ConsumeBool() ? mwUp : mwDown);
        break;
    case 2:
        screen.pushMouseDown(where);
        screen.pushMouseMove(TPoint{input.ConsumeIntegralInRange(0, size.x - 1),
                                    input.ConsumeIntegralInRange(1, std::max(1, size.y - 2))});
        screen.pushMouseUp(where);
        break;
    case 3:
        screen.pushResize(input.ConsumeIntegralInRange(10, 160),
                          input.ConsumeIntegralInRange(5, 60));
        break;
    default:
        screen.pushKey(keys[input.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)]);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const MemoryFile file(data, size);
    if (!file.valid()) {
        return 0;
    }
    auto mailbox =
        std::make_shared<TMessagesCollection>(file.path(), lowMemory, &EncodedWords::decode);
    if (mailbox->messageCount() == 0) {
        return 0;
    }
    for (std::int32_t i = 0; i < std::min(mailbox->messageCount(), maxOverviewLines); ++i) {
        requireOverviewLine(mailbox->messageAt(i));
    }

    FuzzedDataProvider input(data, size);
    resetCommands();
    auto platform = std::make_unique<MemoryPlatform>(input.ConsumeIntegralInRange(20, 132),
                                                     input.ConsumeIntegralInRange(8, 50));
    MemoryPlatform& screen = *platform;
    {
        TMyApp app(std::move(platform));
        showMailbox(app, mailbox);
        mailbox.reset();
        for (int i = 0; i < maxEvents && input.remaining_bytes() > 0; ++i) {
            queueEvent(screen, input);
            screen.pushAction([&screen] { requireScreen(screen); });
        }
        try {
            app.run();
        } catch (const MemoryPlatform::ScriptExhausted&) {
        }
        requireScreen(screen);
    }
    resetCommands();
    return 0;
}
