#include "tv/platform/terminal_rescue.h"

#include "tv/platform/write_all.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <termios.h>
#include <unistd.h>

namespace {

// The signals after which the terminal must be given back before the program dies.
constexpr std::array<int, 9> fatalSignals = {SIGSEGV, SIGABRT, SIGTERM, SIGHUP, SIGBUS,
                                             SIGFPE,  SIGILL,  SIGINT,  SIGQUIT};

struct State {
    volatile std::sig_atomic_t armed = 0;
    volatile std::sig_atomic_t wakeFd = -1;
    int inputFd = STDIN_FILENO;
    int outputFd = STDOUT_FILENO;
    termios consoleModes{};
    bool haveModes = false;
    std::array<char, 512> resetBytes{};
    std::size_t resetLength = 0;
    std::array<struct sigaction, fatalSignals.size()> savedActions{};
    struct sigaction savedWinch {};
    std::terminate_handler savedTerminate = nullptr;
    bool installed = false;
    bool atexitRegistered = false;
};

State state;

void onFatalSignal(int signal) {
    int savedErrno = errno;
    TerminalRescue::restore();
    errno = savedErrno;
    // SA_RESETHAND has put the default action back; SA_NODEFER lets it act now.
    raise(signal);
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

void onWinch(int) {
    int savedErrno = errno;
    int fd = state.wakeFd;
    if (fd >= 0) {
        char byte = 'w';
        [[maybe_unused]] ssize_t n = write(fd, &byte, 1);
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

    struct sigaction fatal {};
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

    state.savedTerminate = std::set_terminate(onTerminate);
    if (!state.atexitRegistered) {
        std::atexit(onExit);
        state.atexitRegistered = true;
    }
    state.installed = true;
}

void TerminalRescue::arm(std::string_view resetBytes) {
    std::size_t length = std::min(resetBytes.size(), state.resetBytes.size());
    std::memcpy(state.resetBytes.data(), resetBytes.data(), length);
    state.resetLength = length;
    state.armed = 1;
}

void TerminalRescue::disarm() {
    state.armed = 0;
}

void TerminalRescue::restore() {
    if (!state.armed)
        return;
    state.armed = 0;
    writeAll(state.outputFd, state.resetBytes.data(), state.resetLength);
    restoreModes();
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
    std::set_terminate(state.savedTerminate);
    state.wakeFd = -1;
    state.installed = false;
}
