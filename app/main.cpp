#include "app/configuration.h"
#include "app/my_app.h"
#include "app/settings.h"
#include "tv/mem_mgr.h"
#include "tv/platform/curses_platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

namespace {

// Enough held back to say "Out of memory." and go on.
constexpr std::size_t safetyPoolSize = 30720;

// The terminal for the interface, or null (with the reason on standard error) when the
// interface cannot start there: no terminal, or one that curses does not know or cannot drive.
std::unique_ptr<Platform> openTerminal() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
        std::fputs("wrenquill: the terminal cannot show the interface (TERM is unset or dumb)\n",
                   stderr);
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
    readConfiguration();
    if (!settings.configurationFound)
        return 1;
    std::unique_ptr<Platform> terminal = openTerminal();
    if (!terminal)
        return 2;
    TVMemMgr::resizeSafetyPool(safetyPoolSize);
    {
        TMyApp app(std::move(terminal));
        app.run();
    }
    return 0;
}
