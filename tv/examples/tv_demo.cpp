// A tour of the framework: overlapping windows, a menu bar, a status line, message boxes and
// the file dialog with its controls. Alt-X quits. The Debug menu throws an uncaught exception or
// crashes on purpose, so that the terminal's restoration on those exits can be seen (and tested).

#include "tv/application.h"
#include "tv/desktop.h"
#include "tv/file_dialog.h"
#include "tv/keys.h"
#include "tv/menu.h"
#include "tv/menu_bar.h"
#include "tv/message_box.h"
#include "tv/platform/curses_platform.h"
#include "tv/platform/terminal_check.h"
#include "tv/status_line.h"
#include "tv/sub_menu.h"
#include "tv/window.h"

#include <csignal>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The menus and the status line send these commands and TDemoApp::handleEvent switches on them.
// The framework's own commands, such as cmQuit and cmZoom, travel as the same kind of event, so a
// new value must differ from those as well as from the ones here.
constexpr std::uint16_t cmAboutDemo = 100;
constexpr std::uint16_t cmNewWindow = 101;
constexpr std::uint16_t cmAskQuestion = 102;
constexpr std::uint16_t cmOpenFile = 103;
constexpr std::uint16_t cmThrow = 110;
constexpr std::uint16_t cmCrash = 111;

// A window that shows a few lines of text in its own colours.
class TDemoText : public TView {
public:
    TDemoText(const TRect& bounds, int aNumber) : TView(bounds), number_(aNumber) {
        growMode = gfGrowHiX | gfGrowHiY;
    }

    void draw() override {
        TDrawBuffer b;
        std::uint8_t color = static_cast<std::uint8_t>(getColor(1));
        for (int y = 0; y < size.y; ++y) {
            // One buffer serves every row, so each pass blanks it first; otherwise a row would
            // keep the end of a longer text above it.
            b.moveChar(0, ' ', color, size.x);
            std::string line;
            if (y == 0) {
                line = "Window " + std::to_string(number_);
            } else if (y == 1) {
                line = "Drag the top edge to move,";
            } else if (y == 2) {
                line = "the corner to resize.";
            }
            b.moveStr(1, line, color);
            writeLine(0, y, size.x, 1, b);
        }
    }

    // The window's normal and selected scroller text.
    const TPalette& getPalette() const override {
        static const TPalette palette(std::string_view("\x06\x07", 2));
        return palette;
    }

private:
    int number_;
};

class TDemoApp : public TApplication {
public:
    // The factories are static because the base constructor receives them before windows_ exists.
    // The windows are made in the body, once windows_ holds its initial 0, and so are numbered 1,
    // 2 and 3.
    TDemoApp() : TApplication(makeCursesPlatform(), TProgInit{makeStatusLine, makeMenuBar, {}}) {
        for (int i = 0; i < 3; ++i) {
            newWindow();
        }
    }

    void handleEvent(TEvent& event) override {
        // The base class goes first: a command it has dealt with and cleared no longer has what ==
        // evCommand and is not run twice.
        TApplication::handleEvent(event);
        if (event.what != evCommand) {
            return;
        }
        switch (event.message.command) {
        case cmAboutDemo:
            // The centring mark stands apart: "\x03A" would read as one hex escape.
            messageBox("\x03The framework's demo\n\n\x03"
                       "Alt-X quits.",
                       mfInformation | mfOKButton);
            break;
        case cmNewWindow:
            newWindow();
            break;
        case cmOpenFile:
            openFile();
            break;
        case cmAskQuestion:
            messageBox("Do you like it?", mfConfirmation | mfYesNoCancel);
            break;
        case cmThrow:
            throw std::runtime_error("thrown on purpose from an event handler");
        case cmCrash:
            std::raise(SIGSEGV);
            break;
        default:
            // Leaves the event uncleared, so that whoever looks at it next can still act on it.
            return;
        }
        clearEvent(event);
    }

private:
    // The file dialog, then the name chosen in a message box.
    void openFile() {
        // The unique_ptr keeps the dialog alive after execView returns, which getFileName needs to
        // read the input line.
        auto dialog = validView(
            std::make_unique<TFileDialog>("*.ELM", "Open a file", "~N~ame", fdOpenButton, 1));
        if (dialog == nullptr) {
            return;
        }
        if (deskTop->execView(dialog.get()) != cmCancel) {
            messageBox("You chose " + dialog->getFileName(), mfInformation | mfOKButton);
        }
    }

    void newWindow() {
        ++windows_;
        // Windows cascade by four columns and two rows and start over after eight: the 1st gets
        // (2, 1, 40, 12), the 8th (30, 15, 68, 26) and the 9th the first place again.
        int offset = (windows_ - 1) % 8;
        TRect r(2 + offset * 4, 1 + offset * 2, 40 + offset * 4, 12 + offset * 2);
        // The numbers 1 to 9 are passed on as window numbers; from the tenth window on, the title
        // alone carries the count.
        auto* w = new TWindow(r, "Demo " + std::to_string(windows_),
                              static_cast<short>(windows_ < 10 ? windows_ : wnNoNumber));
        w->palette = windows_ % 3 == 0 ? wpCyanWindow : wpBlueWindow;
        TRect inside = w->getExtent();
        // Shrinking by one on each side leaves the frame uncovered: a window of 38 by 11 gets a
        // text of 36 by 9.
        inside.grow(-1, -1);
        w->insert(new TDemoText(inside, windows_));
        insertWindow(w);
    }

    static TMenuBar* makeMenuBar(TRect r) {
        r.b.y = r.a.y + 1;
        // The + operators add to the object on their left, so the result of the chain can be
        // dropped. The items must be in place before file, window and debug are moved into the
        // menu, which leaves these pointers null.
        auto file = std::make_unique<TSubMenu>("~F~ile", kbAltF);
        *file + std::make_unique<TMenuItem>("~O~pen file...", cmOpenFile, kbF3, hcNoContext, "F3") +
            std::make_unique<TMenuItem>("~N~ew window", cmNewWindow, kbF4, hcNoContext, "F4") +
            std::make_unique<TMenuItem>("~Q~uestion...", cmAskQuestion, kbNoKey) + newLine() +
            std::make_unique<TMenuItem>("~A~bout", cmAboutDemo, kbShiftF1, hcNoContext,
                                        "Shift-F1") +
            std::make_unique<TMenuItem>("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt-X");
        auto window = std::make_unique<TSubMenu>("~W~indow", kbAltW);
        *window +
            std::make_unique<TMenuItem>("~R~esize", cmResize, kbCtrlF5, hcNoContext, "Ctrl-F5") +
            std::make_unique<TMenuItem>("~Z~oom", cmZoom, kbF5, hcNoContext, "F5") +
            std::make_unique<TMenuItem>("~N~ext", cmNext, kbF6, hcNoContext, "F6") +
            std::make_unique<TMenuItem>("~P~revious", cmPrev, kbShiftF6, hcNoContext, "Shift-F6") +
            std::make_unique<TMenuItem>("~C~lose", cmClose, kbAltF3, hcNoContext, "Alt-F3");
        auto debug = std::make_unique<TSubMenu>("~D~ebug", kbAltD);
        *debug + std::make_unique<TMenuItem>("~T~hrow exception", cmThrow, kbNoKey) +
            std::make_unique<TMenuItem>("~C~rash", cmCrash, kbNoKey);
        auto menu = std::make_unique<TMenu>();
        *menu + std::move(file) + std::move(window) + std::move(debug);
        return new TMenuBar(r, std::move(menu));
    }

    static TStatusLine* makeStatusLine(TRect r) {
        r.a.y = r.b.y - 1;
        TStatusDef def(0, 0xFFFF);
        def + TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
            TStatusItem("~F4~ New", kbF4, cmNewWindow) + TStatusItem("~F6~ Next", kbF6, cmNext) +
            TStatusItem("~Alt-F3~ Close", kbAltF3, cmClose);
        // Must come before def is moved into the status line.
        stdStatusKeys(def);
        return new TStatusLine(r, std::move(def));
    }

    int windows_ = 0;
};

} // namespace

int main() {
    // Checked before TDemoApp exists, since its constructor creates the curses platform.
    if (!TerminalCheck::passes("tv-demo")) {
        return TerminalCheck::exitStatus;
    }
    TDemoApp app;
    // Nothing here catches what cmThrow throws. An uncaught exception ends in std::terminate, and
    // the language does not promise that app is destroyed then, so restoring the terminal cannot
    // hang on its destructor.
    app.run();
    return 0;
}
