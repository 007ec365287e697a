// The CPU that one key costs when it makes a window repaint a whole screen of text, on the
// memory screen: the draw buffer's text operations, the views' cells, the groups' composing
// and the rows handed to the platform. One figure for ASCII text, one for UTF-8 text.

#include "tv/application.h"
#include "tv/desktop.h"
#include "tv/keys.h"
#include "tv/platform/memory_platform.h"
#include "tv/window.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int keysPerRun = 4000;
constexpr int runs = 5;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Text that moves one line up on every key, so that each key repaints every row.
class TScrollingText : public TView {
public:
    TScrollingText(const TRect& bounds, const std::vector<std::string>& lines)
        : TView(bounds), lines_(lines) {
        growMode = gfGrowHiX | gfGrowHiY;
        options |= ofSelectable;
    }

    void draw() override {
        TDrawBuffer b;
        auto color = static_cast<std::uint8_t>(getColor(1));
        for (int y = 0; y < size.y; ++y) {
            b.moveChar(0, ' ', color, size.x);
            b.moveStr(0, lines_[(top_ + static_cast<std::size_t>(y)) % lines_.size()], color);
            writeLine(0, y, size.x, 1, b);
        }
    }

    void handleEvent(TEvent& event) override {
        TView::handleEvent(event);
        if (event.what == evKeyDown && event.keyDown.keyCode == kbDown) {
            ++top_;
            drawView();
            clearEvent(event);
        }
    }

private:
    const std::vector<std::string>& lines_;
    std::size_t top_ = 0;
};

class TBenchApp : public TApplication {
public:
    explicit TBenchApp(std::unique_ptr<MemoryPlatform> screen) : TApplication(std::move(screen)) {}

    MemoryPlatform& screen() { return static_cast<MemoryPlatform&>(platform()); }

    // The CPU seconds of `keys` Down keys, each followed by a flush as in the event loop.
    double timeKeys(int keys) {
        for (int i = 0; i < keys; ++i) {
            screen().pushKey(kbDown);
        }
        double start = cpuSeconds();
        try {
            run();
        } catch (const MemoryPlatform::ScriptExhausted&) {
        }
        return cpuSeconds() - start;
    }
};

// Lines of mail-like words, each wider than the screen so that every cell holds text.
std::vector<std::string> makeLines(const std::vector<std::string>& words, int count) {
    std::vector<std::string> lines;
    std::size_t w = 0;
    for (int i = 0; i < count; ++i) {
        std::string line;
        while (line.size() < 400) {
            line += words[w++ % words.size()];
            line += ' ';
        }
        lines.push_back(line);
        w += 3;
    }
    return lines;
}

bool isAscii(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

double microsecondsPerKey(const std::vector<std::string>& lines, int columns, int rows) {
    double best = 0;
    for (int r = 0; r < runs; ++r) {
        TBenchApp app(std::make_unique<MemoryPlatform>(columns, rows));
        auto window = std::make_unique<TWindow>(TProgram::deskTop->getExtent(), "Text", 1);
        TRect inner = window->getExtent();
        inner.grow(-1, -1);
        window->insert(std::make_unique<TScrollingText>(inner, lines));
        app.insertWindow(window.release());
        double seconds = app.timeKeys(keysPerRun);
        // The first text row must show the line that the last key brought to the top.
        const std::string& expected = lines[keysPerRun % lines.size()];
        if (isAscii(expected) && app.screen().rowText(2, 1, 20) != expected.substr(0, 20)) {
            std::fprintf(stderr, "the screen does not show the scrolled text\n");
            std::exit(1);
        }
        double us = seconds * 1e6 / keysPerRun;
        if (r == 0 || us < best) {
            best = us;
        }
    }
    return best;
}

} // namespace

// An argument "ascii" or "utf8" runs that text alone (for a profiler).
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    const std::vector<std::string> asciiWords = {
        "Hello",  "there,", "the",     "meeting", "moves", "to",      "Thursday", "at",
        "10:30.", "Please", "bring",   "the",     "notes", "from",    "last",     "week;",
        "see",    "you",    "(ticket", "#4711)",  "then!", "Regards", "--",       "Ann"};
    const std::vector<std::string> utf8Words = {
        "Grüße",   "aus",      "Zürich,", "café",   "crème",   "brûlée", "naïve", "façade",
        "Øresund", "Ærø",      "señor",   "Привет", "мир",     "Γειά",   "σου",   "日本語",
        "の",      "テキスト", "中文",    "한국어", "ünïcødé", "Ann",    "–",     "€5"};
    const int columns = 80;
    const int rows = 25;
    const auto ascii = makeLines(asciiWords, 97);
    const auto utf8 = makeLines(utf8Words, 97);
    std::printf("screen %dx%d, %d keys per run, best of %d runs\n", columns, rows, keysPerRun,
                runs);
    if (only.empty() || only == "ascii") {
        std::printf("ascii: %.2f us CPU per key\n", microsecondsPerKey(ascii, columns, rows));
    }
    if (only.empty() || only == "utf8") {
        std::printf("utf8:  %.2f us CPU per key\n", microsecondsPerKey(utf8, columns, rows));
    }
    return 0;
}
