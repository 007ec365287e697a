#include "tv/platform/curses_platform.h"

#include "tv/commands.h"
#include "tv/platform/cp437.h"
#include "tv/platform/program_runner.h"
#include "tv/platform/terminal_rescue.h"
#include "tv/platform/terminal_writer.h"
#include "tv/platform/write_all.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <functional>
#include <langinfo.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include <curses.h>
#include <term.h>

namespace {

constexpr int inputFd = STDIN_FILENO;
constexpr int outputFd = STDOUT_FILENO;

// Unchanged cells between two changed ones that are written along: fewer bytes than a move.
constexpr int bridgedCells = 4;
// A list that scrolled by a line moves its rows on the terminal when it has this many.
constexpr int shiftedRowsFrom = 4;

constexpr char mouseOn[] = "\033[?1000h\033[?1002h\033[?1006h";
constexpr char mouseOff[] = "\033[?1006l\033[?1002l\033[?1000l";

bool instanceAlive = false;

const char* capability(const char* name) {
    return tigetstr(const_cast<char*>(name));
}

bool present(const char* capability) {
    return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

// What undoes the screen's set-up, for a way out where curses cannot be called.
std::string resetBytes(bool mouse) {
    std::string bytes = "\030"; // cancels an escape sequence that a signal cut off
    if (mouse)
        bytes += mouseOff;
    for (const char* name : {"sgr0", "cnorm", "rmcup"}) {
        const char* value = capability(name);
        if (present(value))
            bytes += value;
    }
    return bytes;
}

// What blanks the alternate screen before it is left. A terminal whose size changed since the
// screen was entered may carry the lines of the alternate screen over to the normal one, in
// place of the shell's (tmux 3.3 does); lines erased in the default colours carry nothing.
// Without an alternate screen the program's last screen stays, as it always did.
std::string blankBytes() {
    const char* clear = capability("clear");
    if (!present(capability("rmcup")) || !present(clear))
        return {};
    std::string bytes = "\030"; // cancels an escape sequence that a signal cut off
    if (const char* normal = capability("sgr0"); present(normal))
        bytes += normal;
    return bytes + clear;
}

// What takes the screen again after a stop: the alternate screen and mouse reporting.
std::string resumeBytes(bool mouse) {
    std::string bytes;
    const char* enter = capability("smcup");
    if (present(enter))
        bytes += enter;
    if (mouse)
        bytes += mouseOn;
    return bytes;
}

bool codesetIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// PC colour numbers (blue = 1, red = 4) in curses' order (red = 1, blue = 4).
constexpr std::array<short, 8> cursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                               COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                               COLOR_YELLOW, COLOR_WHITE};

// A capability string filled in with up to two numbers.
std::string formatted(const char* capability, int first, int second = 0) {
    if (!present(capability))
        return {};
    const char* bytes = tparm(const_cast<char*>(capability), first, second, 0, 0, 0, 0, 0, 0, 0);
    return bytes != nullptr ? std::string(bytes) : std::string();
}

std::string capabilityString(const char* name) {
    const char* value = capability(name);
    return present(value) ? std::string(value) : std::string();
}

// The cursor address: computed by hand where the terminal takes the ANSI form, as nearly all
// do, and from its own capability otherwise.
std::function<void(std::string&, int, int)> cursorAddressing() {
    const char* cup = capability("cup");
    if (formatted(cup, 4, 6) == "\033[5;7H" && formatted(cup, 11, 22) == "\033[12;23H") {
        return [](std::string& out, int row, int column) {
            char digits[12];
            out += "\033[";
            out.append(digits, std::to_chars(digits, digits + sizeof digits, row + 1).ptr);
            out += ';';
            out.append(digits, std::to_chars(digits, digits + sizeof digits, column + 1).ptr);
            out += 'H';
        };
    }
    return [cup](std::string& out, int row, int column) { out += formatted(cup, row, column); };
}

// A PC colour (0-15) as the terminal's foreground or background colour: setaf and setab take
// ANSI numbers, setf and setb the PC's own.
std::string colourBytes(bool foreground, int colour) {
    const char* ansi = capability(foreground ? "setaf" : "setab");
    if (present(ansi))
        return formatted(ansi, cursesColour[static_cast<std::size_t>(colour & 7)] + (colour & 8));
    return formatted(capability(foreground ? "setf" : "setb"), colour);
}

// A PC text attribute from plain: with 16 colours as they are, with 8 a bright foreground in
// bold, without colours a light background in reverse video and a bright foreground in bold.
std::string attributeBytes(std::uint8_t attr, int colours) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x0F;
    std::string bytes = capabilityString("sgr0");
    if (colours == 16) {
        bytes += colourBytes(true, fg) + colourBytes(false, bg);
    } else if (colours == 8) {
        bytes += colourBytes(true, fg & 7) + colourBytes(false, bg & 7);
        if (fg & 8)
            bytes += capabilityString("bold");
    } else {
        if ((bg & 7) != 0)
            bytes += capabilityString("rev");
        if (fg & 8)
            bytes += capabilityString("bold");
    }
    return bytes;
}

TerminalCapabilities capabilitiesFor(int colours, bool lineDrawing) {
    TerminalCapabilities c;
    c.moveTo = cursorAddressing();
    c.attributes = [colours](std::uint8_t attr) { return attributeBytes(attr, colours); };
    c.hideCursor = capabilityString("civis");
    c.showCursor = capabilityString("cnorm");
    c.blockCursor = capabilityString("cvvis");
    if (lineDrawing) {
        c.lineDrawingOn = capabilityString("smacs");
        c.lineDrawingOff = capabilityString("rmacs");
    }
    c.lastCellScrolls =
        tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) <= 0;
    if (const char* csr = capability("csr"); present(csr)) {
        c.scrollRegion = [csr](std::string& out, int top, int bottom) {
            out += formatted(csr, top, bottom);
        };
    }
    c.scrollUp = capabilityString("ind");
    c.scrollDown = capabilityString("ri");
    return c;
}

// A cell on a screen that shows ASCII: the terminal's line drawing where the glyph is a line,
// else its ASCII stand-in.
AsciiGlyph asciiGlyphOf(const TScreenCell& cell) {
    AsciiGlyph glyph;
    if (auto byte = Cp437::byteOf(cell.ch)) {
        glyph.byte = Cp437::asciiStandIn(*byte);
        if (char acs = Cp437::acsLetter(*byte); acs != 0) {
            const chtype line = NCURSES_ACS(acs);
            if (const auto text = static_cast<char>(line & A_CHARTEXT); text != 0) {
                glyph.byte = text;
                glyph.lineDrawing = (line & A_ALTCHARSET) != 0;
            }
        }
    }
    return glyph;
}

bool terminalSize(TPoint& size) {
    winsize ws{};
    if (ioctl(outputFd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
        return false;
    size = TPoint{ws.ws_col, ws.ws_row};
    return true;
}

bool mouseCapable() {
    if (present(capability("kmous")))
        return true;
    const char* term = std::getenv("TERM");
    if (term == nullptr)
        return false;
    for (const char* prefix : {"xterm", "tmux", "screen", "rxvt"}) {
        if (std::strncmp(term, prefix, std::strlen(prefix)) == 0)
            return true;
    }
    return false;
}

} // namespace

CursesPlatform::CursesPlatform(bool asciiOnly) {
    if (instanceAlive)
        throw std::logic_error("the terminal is already in use");
    if (!isatty(inputFd) || !isatty(outputFd))
        throw std::runtime_error("standard input and output must be a terminal");
    chooseLocale(asciiOnly);
    // What the keyboard sends follows the locale, also where the screen keeps to ASCII.
    decoder_ = KeyDecoder(codesetIsUtf8());

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("cannot create the wake-up pipe");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    for (int fd : pipeFds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }

    // What the console phase printed must reach the screen before curses takes it over.
    std::fflush(stdout);
    // Our handlers go in first, so that curses does not install its own.
    TerminalRescue::install(inputFd, outputFd, wakeWrite_);
    // Read from the console's modes before curses makes the terminal raw.
    decoder_.setSuspendByte(TerminalRescue::suspendByte());
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        TerminalRescue::uninstall();
        close(wakeRead_);
        close(wakeWrite_);
        throw std::runtime_error("the terminal type is unknown");
    }
    set_term(screen_);
    raw();
    noecho();
    nonl();
    typeahead(-1);
    leaveok(stdscr, FALSE);
    startColours();
    mouse_ = mouseCapable();
    // The modes are given back on any way out from here; the screen, once it is shown.
    TerminalRescue::arm(resetBytes(mouse_), resumeBytes(mouse_));
    instanceAlive = true;

    TPoint size{COLS, LINES};
    if (terminalSize(size) && (size.x != COLS || size.y != LINES))
        resizeterm(size.y, size.x);
    buffer_.resize(TPoint{COLS, LINES});
    // Curses clears the screen once; the cells go to the terminal by the writer, which costs
    // a key a fraction of what curses' own update does.
    writer_ = std::make_unique<TerminalWriter>(capabilitiesFor(colours_, !utf8_),
                                               utf8_ ? nullptr : asciiGlyphOf);
    writer_->resize(buffer_.size());
    curs_set(0);
    refresh();
    setMouse(true);
    armRescue();
}

// Only once the alternate screen is shown: the blank of a way out is for it alone.
void CursesPlatform::armRescue() {
    TerminalRescue::arm(resetBytes(mouse_), resumeBytes(mouse_), blankBytes());
}

CursesPlatform::~CursesPlatform() {
    // The screen is left as for a program run, only for good.
    CursesPlatform::suspend();
    TerminalRescue::restoreModes();
    delscreen(screen_);
    TerminalRescue::uninstall();
    close(wakeRead_);
    close(wakeWrite_);
    instanceAlive = false;
}

void CursesPlatform::chooseLocale(bool asciiOnly) {
    setlocale(LC_CTYPE, "");
    utf8_ = !asciiOnly && codesetIsUtf8();
    if (!utf8_ && !asciiOnly) {
        // The screen can still show every glyph where the system has a UTF-8 locale.
        if (setlocale(LC_CTYPE, "C.UTF-8") != nullptr && codesetIsUtf8())
            utf8_ = true;
        else
            setlocale(LC_CTYPE, "");
    }
}

void CursesPlatform::startColours() {
    colours_ = 0;
    if (!has_colors() || start_color() != OK)
        return;
    if (COLORS >= 16 && COLOR_PAIRS >= 256)
        colours_ = 16;
    else if (COLORS >= 8 && COLOR_PAIRS >= 64)
        colours_ = 8;
    else
        return;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
}

// Follows the terminal's size; true when it changed.
bool CursesPlatform::updateSize() {
    TPoint size;
    if (!terminalSize(size) || size == buffer_.size())
        return false;
    resizeterm(size.y, size.x);
    buffer_.resize(TPoint{COLS, LINES});
    writer_->resize(buffer_.size());
    repaintAll_ = true;
    return true;
}

TPoint CursesPlatform::screenSize() const {
    return buffer_.size();
}

void CursesPlatform::writeRow(int x, int y, const TScreenCell* cells, int count) {
    buffer_.write(x, y, cells, count);
}

void CursesPlatform::setCursor(TPoint position, bool visible, bool block) {
    cursorPosition_ = position;
    cursorVisible_ = visible;
    cursorBlock_ = block;
}

void CursesPlatform::flush() {
    if (suspended_)
        return;
    if (repaintAll_) {
        buffer_.invalidate();
        writer_->forget();
        repaintAll_ = false;
    }
    if (writer_->canScroll()) {
        for (const ScreenBuffer::RowShift& shift : buffer_.takeRowShifts(shiftedRowsFrom)) {
            writer_->moveRows(shift.top, shift.bottom, shift.up);
        }
    }
    buffer_.sendChanges(
        [this](int x, int y, const TScreenCell& cell) { writer_->cell(x, y, cell); }, bridgedCells);
    writer_->cursor(cursorPosition_, cursorVisible_, cursorBlock_);
    const std::string_view bytes = writer_->bytes();
    if (!bytes.empty())
        writeAll(outputFd, bytes.data(), bytes.size());
    writer_->clear();
}

void CursesPlatform::setMouse(bool on) {
    if (!mouse_)
        return;
    if (on)
        writeAll(outputFd, mouseOn, sizeof mouseOn - 1);
    else
        writeAll(outputFd, mouseOff, sizeof mouseOff - 1);
}

bool CursesPlatform::waitEvent(TEvent& event, int timeoutMs) {
    const std::uint64_t start = clockMs();
    bool polled = false;
    for (;;) {
        if (!queued_.empty()) {
            event = queued_.front();
            queued_.pop_front();
            return true;
        }
        std::uint64_t now = clockMs();
        if (decoder_.next(event, now)) {
            if (event.what != evCommand || event.message.command != cmSuspend)
                return true;
            stopAsJob();
            continue;
        }
        int left = -1;
        if (timeoutMs >= 0) {
            std::uint64_t spent = now - start;
            left = spent >= static_cast<std::uint64_t>(timeoutMs)
                       ? 0
                       : static_cast<int>(static_cast<std::uint64_t>(timeoutMs) - spent);
        }
        if (polled && left == 0)
            return false;
        polled = true;
        int wait = left;
        int decoderLimit = decoder_.waitLimitMs(now);
        if (decoderLimit >= 0 && (wait < 0 || decoderLimit < wait))
            wait = decoderLimit;
        waitForInput(wait);
    }
}

void CursesPlatform::waitForInput(int timeoutMs) {
    std::array<pollfd, 2> fds{};
    fds[0].fd = wakeRead_;
    fds[0].events = POLLIN;
    fds[1].fd = inputClosed_ ? -1 : inputFd;
    fds[1].events = POLLIN;
    if (poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return;
    if (fds[0].revents & POLLIN) {
        std::array<char, 64> drain{};
        ssize_t n = 0;
        bool continued = false;
        while ((n = read(wakeRead_, drain.data(), drain.size())) > 0)
            continued = continued || std::memchr(drain.data(), TerminalRescue::continued,
                                                 static_cast<std::size_t>(n)) != nullptr;
        if (continued)
            takeScreenBack();
        else if (!suspended_)
            followSize();
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR))
        readInput();
}

void CursesPlatform::readInput() {
    std::array<char, 4096> buffer{};
    ssize_t n = read(inputFd, buffer.data(), buffer.size());
    if (n > 0) {
        decoder_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)), clockMs());
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // The terminal is gone: nobody can answer any more, so the program is asked to quit.
    inputClosed_ = true;
    queueCommand(cmQuit);
}

// A new size of the terminal is told to the program as a command.
void CursesPlatform::followSize() {
    if (updateSize())
        queueCommand(cmScreenChanged);
}

void CursesPlatform::queueCommand(std::uint16_t command) {
    TEvent ev;
    ev.what = evCommand;
    ev.message.command = command;
    queued_.push_back(ev);
}

// After a stop the rescue has put the modes, the alternate screen and the mouse back; the
// terminal shows the cursor (the reset showed it) and whatever the shell drew, so the program
// is told to draw the screen afresh, perhaps at a new size.
void CursesPlatform::takeScreenBack() {
    curs_set(1);
    updateSize();
    repaintAll_ = true;
    queueCommand(cmScreenChanged);
}

// The suspend character does what SIGTSTP from a cooked terminal would: the whole job stops,
// and the handler gives the terminal back meanwhile and takes the screen again afterwards.
// Where the system would discard the stop, the screen is only drawn afresh.
void CursesPlatform::stopAsJob() {
    if (TerminalRescue::stopTakesEffect()) {
        kill(0, SIGTSTP);
        return;
    }
    repaintAll_ = true;
    queueCommand(cmScreenChanged);
}

void CursesPlatform::suspend() {
    if (suspended_)
        return;
    // A stop while another program has the terminal must leave its screen alone.
    TerminalRescue::disarm();
    setMouse(false);
    // Curses clears in the screen's colours, which would carry over: the terminal does it.
    // The writer may have hidden the cursor behind curses' back: it is shown again here.
    const std::string blank = blankBytes() + capabilityString("cnorm");
    writeAll(outputFd, blank.data(), blank.size());
    def_prog_mode();
    curs_set(1);
    endwin();
    suspended_ = true;
}

void CursesPlatform::resume() {
    if (!suspended_)
        return;
    reset_prog_mode();
    // Curses takes its screen again (the alternate screen, its modes) and clears it; the cells
    // follow in full.
    refresh();
    suspended_ = false;
    followSize();
    repaintAll_ = true;
    // The screen is taken back at once, so that a way out from here on finds it shown.
    flush();
    setMouse(true);
    armRescue();
}

int CursesPlatform::runProgram(const std::vector<std::string>& argv) {
    return ProgramRunner::run(argv);
}

std::uint64_t CursesPlatform::clockMs() const {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
           static_cast<std::uint64_t>(now.tv_nsec / 1000000);
}

int CursesPlatform::colourCount() const {
    return colours_;
}

std::unique_ptr<Platform> makeCursesPlatform() {
    return std::make_unique<CursesPlatform>();
}
