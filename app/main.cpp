#include "app/my_app.h"
#include "base/configuration.h"
#include "base/settings.h"
#include "mime/mime_library.h"
#include "tv/mem_mgr.h"
#include "tv/platform/curses_platform.h"
#include "tv/platform/terminal_check.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

// Enough held back to say "Out of memory." and go on.
constexpr std::size_t safetyPoolSize = 30720;

// The terminal for the interface, or null (with the reason on standard error) when the
// interface cannot start there: no terminal, or one that curses does not know or cannot drive.
std::unique_ptr<Platform> openTerminal() {
    if (!TerminalCheck::passes("wrenquill")) {
        return nullptr;
    }
    try {
        return makeCursesPlatform();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wrenquill: the interface cannot start: %s\n", e.what());
        return nullptr;
    }
}

} // namespace

int main() {
    // A file that reaches the size limit is a write that fails and is reported, not the end
    // of the program with the terminal left as the screen had it.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before any mailbox is scanned: the scan's threads decode header values with it.
    MimeLibrary::initialise();
    readConfiguration();
    if (!settings.configurationFound)
        return 1;
    std::unique_ptr<Platform> terminal = openTerminal();
    if (!terminal)
        return TerminalCheck::exitStatus;
    TVMemMgr::resizeSafetyPool(safetyPoolSize);
    {
        TMyApp app(std::move(terminal));
        app.run();
    }
    return 0;
}
