#include "tv/platform/curses_platform.h"

#include "tv/commands.h"
#include "tv/platform/cp437.h"
#include "tv/platform/program_runner.h"
#include "tv/platform/terminal_rescue.h"
#include "tv/platform/write_all.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <curses.h>
#include <term.h>

namespace {

constexpr int inputFd = STDIN_FILENO;
constexpr int outputFd = STDOUT_FILENO;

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

void putWide(int y, int x, char32_t ch, attr_t attrs, short pair) {
    wchar_t text[2] = {static_cast<wchar_t>(ch), 0};
    cchar_t wide{};
    setcchar(&wide, text, attrs, pair, nullptr);
    mvadd_wch(y, x, &wide);
}

// PC colour numbers (blue = 1, red = 4) in curses' order (red = 1, blue = 4).
constexpr std::array<short, 8> cursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                               COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                               COLOR_YELLOW, COLOR_WHITE};

// Pair 0 is the terminal's default pair, white on black: the numbering puts that there.
int pairNumber(int foreground, int background, int colours) {
    return (background * colours + foreground) ^ 7;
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
    curs_set(0);
    cursorShape_ = 0;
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
    for (int bg = 0; bg < colours_; ++bg) {
        for (int fg = 0; fg < colours_; ++fg) {
            int pair = pairNumber(fg, bg, colours_);
            if (pair == 0)
                continue;
            auto curses = [](int c) { return static_cast<short>(cursesColour[c & 7] + (c & 8)); };
            init_pair(static_cast<short>(pair), curses(fg), curses(bg));
        }
    }
}

// Follows the terminal's size; true when it changed.
bool CursesPlatform::updateSize() {
    TPoint size;
    if (!terminalSize(size) || size == buffer_.size())
        return false;
    resizeterm(size.y, size.x);
    buffer_.resize(TPoint{COLS, LINES});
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

void CursesPlatform::drawCell(int x, int y, const TScreenCell& cell) {
    int fg = cell.attr & 0x0F;
    int bg = (cell.attr >> 4) & 0x0F;
    attr_t attrs = A_NORMAL;
    int pair = 0;
    if (colours_ == 16) {
        pair = pairNumber(fg, bg, 16);
    } else if (colours_ == 8) {
        pair = pairNumber(fg & 7, bg & 7, 8);
        if (fg & 8)
            attrs |= A_BOLD;
    } else {
        // Monochrome: a light background is reverse video, a bright foreground bold.
        if ((bg & 7) != 0)
            attrs |= A_REVERSE;
        if (fg & 8)
            attrs |= A_BOLD;
    }
    const short colourPair = static_cast<short>(pair);
    const int span = cell.wide ? 2 : 1;
    if (utf8_) {
        char32_t ch = cell.ch;
        // Curses moves on by the C library's width: where it differs from ours, the row
        // would slip, so such a character shows as the replacement character.
        if (ch >= 0x7F && wcwidth(static_cast<wchar_t>(ch)) != span)
            ch = U'\uFFFD';
        putWide(y, x, ch, attrs, colourPair);
        if (ch == U'\uFFFD' && span == 2)
            putWide(y, x + 1, U' ', attrs, colourPair);
        return;
    }
    chtype ch = '?';
    if (auto byte = Cp437::byteOf(cell.ch)) {
        char acs = Cp437::acsLetter(*byte);
        ch = acs != 0 ? NCURSES_ACS(acs)
                      : static_cast<chtype>(static_cast<unsigned char>(Cp437::asciiStandIn(*byte)));
    }
    const chtype colour = attrs | static_cast<chtype>(COLOR_PAIR(pair));
    mvaddch(y, x, ch | colour);
    if (span == 2)
        mvaddch(y, x + 1, static_cast<chtype>('?') | colour);
}

void CursesPlatform::placeCursor() {
    TPoint size = buffer_.size();
    bool inside = cursorPosition_.x >= 0 && cursorPosition_.x < size.x && cursorPosition_.y >= 0 &&
                  cursorPosition_.y < size.y;
    int shape = cursorVisible_ && inside ? (cursorBlock_ ? 2 : 1) : 0;
    if (shape != cursorShape_) {
        if (curs_set(shape) == ERR && shape == 2)
            curs_set(1);
        cursorShape_ = shape;
    }
    if (shape != 0)
        move(cursorPosition_.y, cursorPosition_.x);
}

void CursesPlatform::flush() {
    if (suspended_)
        return;
    if (repaintAll_) {
        // Curses must not trust what it thinks the terminal shows either.
        buffer_.invalidate();
        clearok(curscr, TRUE);
        repaintAll_ = false;
    }
    buffer_.sendChanges([this](int x, int y, const TScreenCell& cell) { drawCell(x, y, cell); });
    placeCursor();
    wnoutrefresh(stdscr);
    doupdate();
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
    cursorShape_ = -1;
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
    const std::string blank = blankBytes();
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
    suspended_ = false;
    cursorShape_ = -1;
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
