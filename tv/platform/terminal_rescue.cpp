#include "tv/platform/terminal_rescue.h"

#include "tv/platform/process_group.h"
#include "tv/platform/write_all.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <termios.h>
#include <unistd.h>

namespace {

// The signals after which the terminal must be given back before the program dies.
constexpr std::array<int, 9> fatalSignals = {SIGSEGV, SIGABRT, SIGTERM, SIGHUP, SIGBUS,
                                             SIGFPE,  SIGILL,  SIGINT,  SIGQUIT};

// Bytes for the terminal, kept where a signal handler can write them without allocating.
struct Bytes {
    std::array<char, 512> data{};
    std::size_t length = 0;

    void set(std::string_view bytes) {
        length = std::min(bytes.size(), data.size());
        std::copy_n(bytes.begin(), length, data.begin());
    }
    void writeTo(int fd) const { writeAll(fd, data.data(), length); }
};

struct State {
    volatile std::sig_atomic_t armed = 0;
    volatile std::sig_atomic_t wakeFd = -1;
    int inputFd = STDIN_FILENO;
    int outputFd = STDOUT_FILENO;
    termios consoleModes{};
    bool haveModes = false;
    Bytes blank;
    Bytes reset;
    Bytes resume;
    std::array<struct sigaction, fatalSignals.size()> savedActions{};
    struct sigaction savedWinch {};
    struct sigaction savedStop {};
    struct sigaction stopAction {};
    bool catchesStop = false;
    struct sigaction fatalAction {};
    // The program started in the foreground, and the ending signal that waits for its end.
    volatile std::sig_atomic_t child = 0;
    volatile std::sig_atomic_t pendingSignal = 0;
    std::terminate_handler savedTerminate = nullptr;
    bool installed = false;
    bool atexitRegistered = false;
};

State state;

void onFatalSignal(int signal) {
    int savedErrno = errno;
    if ((signal == SIGTERM || signal == SIGHUP) && state.child > 0) {
        // The program in the foreground ends first; childEnded then ends this process. The
        // handler goes back at once, as SA_RESETHAND took it off: the same signal again,
        // even one that the program sends when it gets this one, must not end this process
        // before the program.
        sigaction(signal, &state.fatalAction, nullptr);
        state.pendingSignal = signal;
        kill(static_cast<pid_t>(state.child), signal);
        errno = savedErrno;
        return;
    }
    TerminalRescue::restore();
    errno = savedErrno;
    // SA_RESETHAND has put the default action back; SA_NODEFER lets it act now.
    raise(signal);
}

// The screen is blanked and left, and the console's modes come back.
void leaveScreen() {
    state.blank.writeTo(state.outputFd);
    state.reset.writeTo(state.outputFd);
    TerminalRescue::restoreModes();
}

void onTerminate() {
    TerminalRescue::restore();
    if (state.savedTerminate != nullptr)
        state.savedTerminate();
    std::abort();
}

void onExit() {
    TerminalRescue::restore();
}

void wake(char byte) {
    int fd = state.wakeFd;
    if (fd >= 0) {
        [[maybe_unused]] ssize_t n = write(fd, &byte, 1);
    }
}

void onWinch(int) {
    int savedErrno = errno;
    wake(TerminalRescue::windowChanged);
    errno = savedErrno;
}

// Lets the signal take its default action now, also from within its own handler (where it is
// blocked); when the process goes on afterwards, the signal mask is as before.
void raiseByDefault(int signal) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigset_t before;
    sigprocmask(SIG_UNBLOCK, &only, &before);
    raise(signal);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Stops as the default action would (a stop that the system discards, in an orphaned process
// group, goes on at once), with SIGTSTP caught again afterwards.
void stopHere() {
    raiseByDefault(SIGTSTP);
    sigaction(SIGTSTP, &state.stopAction, nullptr);
}

// The terminal goes back to the shell while the process is stopped, mouse reporting and the
// alternate screen off, and comes back as the screen had it.
void onStop(int) {
    int savedErrno = errno;
    const bool armed = state.armed != 0;
    termios screenModes{};
    const bool haveScreenModes = armed && tcgetattr(state.inputFd, &screenModes) == 0;
    if (armed)
        leaveScreen();
    stopHere();
    if (armed && state.armed) {
        if (haveScreenModes)
            tcsetattr(state.inputFd, TCSADRAIN, &screenModes);
        state.resume.writeTo(state.outputFd);
        wake(TerminalRescue::continued);
    }
    errno = savedErrno;
}

} // namespace

void TerminalRescue::install(int inputFd, int outputFd, int wakeFd) {
    if (state.installed)
        uninstall();
    state.inputFd = inputFd;
    state.outputFd = outputFd;
    state.haveModes = tcgetattr(inputFd, &state.consoleModes) == 0;
    state.wakeFd = wakeFd;

    struct sigaction& fatal = state.fatalAction;
    fatal = {};
    fatal.sa_handler = onFatalSignal;
    sigemptyset(&fatal.sa_mask);
    fatal.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (std::size_t i = 0; i < fatalSignals.size(); ++i) {
        sigaction(fatalSignals[i], nullptr, &state.savedActions[i]);
        // An ignored signal (nohup, a background job) stays ignored: it ends nothing.
        if (state.savedActions[i].sa_handler != SIG_IGN)
            sigaction(fatalSignals[i], &fatal, nullptr);
    }

    struct sigaction winch {};
    winch.sa_handler = onWinch;
    sigemptyset(&winch.sa_mask);
    winch.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &winch, &state.savedWinch);

    // Where stops are ignored (a shell without job control) they stay ignored.
    state.stopAction = {};
    state.stopAction.sa_handler = onStop;
    sigemptyset(&state.stopAction.sa_mask);
    state.stopAction.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, nullptr, &state.savedStop);
    state.catchesStop = state.savedStop.sa_handler != SIG_IGN;
    if (state.catchesStop)
        sigaction(SIGTSTP, &state.stopAction, nullptr);

    state.savedTerminate = std::set_terminate(onTerminate);
    if (!state.atexitRegistered) {
        std::atexit(onExit);
        state.atexitRegistered = true;
    }
    state.installed = true;
}

void TerminalRescue::arm(std::string_view resetBytes, std::string_view resumeBytes,
                         std::string_view blankBytes) {
    state.armed = 0; // no handler reads the bytes while they change
    state.blank.set(blankBytes);
    state.reset.set(resetBytes);
    state.resume.set(resumeBytes);
    state.armed = 1;
}

void TerminalRescue::disarm() {
    state.armed = 0;
}

void TerminalRescue::restore() {
    if (!state.armed)
        return;
    state.armed = 0;
    leaveScreen();
}

void TerminalRescue::restoreModes() {
    if (state.haveModes)
        tcsetattr(state.inputFd, TCSAFLUSH, &state.consoleModes);
}

void TerminalRescue::uninstall() {
    if (!state.installed)
        return;
    state.armed = 0;
    for (std::size_t i = 0; i < fatalSignals.size(); ++i)
        sigaction(fatalSignals[i], &state.savedActions[i], nullptr);
    sigaction(SIGWINCH, &state.savedWinch, nullptr);
    if (state.catchesStop)
        sigaction(SIGTSTP, &state.savedStop, nullptr);
    std::set_terminate(state.savedTerminate);
    state.wakeFd = -1;
    state.installed = false;
}

int TerminalRescue::suspendByte() {
    if (!state.haveModes)
        return -1;
    const cc_t byte = state.consoleModes.c_cc[VSUSP];
    return byte == _POSIX_VDISABLE ? -1 : byte;
}

bool TerminalRescue::stopTakesEffect() {
    return state.installed && state.catchesStop && !ProcessGroup::orphaned();
}

void TerminalRescue::childStarted(int pid) {
    state.pendingSignal = 0;
    state.child = pid;
}

void TerminalRescue::childEnded() {
    state.child = 0;
    const int signal = state.pendingSignal;
    if (signal == 0)
        return;
    state.pendingSignal = 0;
    state.reset.writeTo(state.outputFd);
    restoreModes();
    raiseByDefault(signal);
}
