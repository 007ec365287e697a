#include "tv/platform/program_runner.h"

#include "tv/platform/terminal_rescue.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Ignores SIGINT and SIGQUIT and blocks SIGCHLD for as long as it lives, as system(3) does,
// and puts everything back afterwards.
class SignalGuard {
public:
    SignalGuard() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &savedInt_);
        sigaction(SIGQUIT, &ignore, &savedQuit_);
        sigset_t childOnly;
        sigemptyset(&childOnly);
        sigaddset(&childOnly, SIGCHLD);
        sigprocmask(SIG_BLOCK, &childOnly, &savedMask_);
    }
    ~SignalGuard() {
        sigaction(SIGINT, &savedInt_, nullptr);
        sigaction(SIGQUIT, &savedQuit_, nullptr);
        sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
    }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    const sigset_t& savedMask() const { return savedMask_; }

private:
    struct sigaction savedInt_ {};
    struct sigaction savedQuit_ {};
    sigset_t savedMask_{};
};

// Holds SIGTERM and SIGHUP back while the program is started, so that one that comes then
// finds its pid known and ends it too (TerminalRescue::childStarted).
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t ending;
        sigemptyset(&ending);
        sigaddset(&ending, SIGTERM);
        sigaddset(&ending, SIGHUP);
        sigprocmask(SIG_BLOCK, &ending, &saved_);
    }
    ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t saved_{};
};

// The child starts with the caller's old signal mask and with SIGINT, SIGQUIT and SIGXFSZ at
// their defaults (an ignored signal would stay ignored across exec).
class SpawnAttributes {
public:
    explicit SpawnAttributes(const sigset_t& mask) {
        posix_spawnattr_init(&attr_);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGQUIT);
        // The caller may ignore the file size signal to see failed writes; the program
        // gets the usual action.
        sigaddset(&defaults, SIGXFSZ);
        posix_spawnattr_setsigdefault(&attr_, &defaults);
        posix_spawnattr_setsigmask(&attr_, &mask);
        posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &attr_; }

private:
    posix_spawnattr_t attr_{};
};

int statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus))
        return 128 + WTERMSIG(waitStatus);
    return -1;
}

} // namespace

int ProgramRunner::run(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty())
        return -1;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    SignalGuard guard;
    SpawnAttributes attributes(guard.savedMask());
    pid_t pid = 0;
    {
        EndingSignalsHeld held;
        if (posix_spawn(&pid, args[0], nullptr, attributes.get(), args.data(), environ) != 0)
            return -1;
        TerminalRescue::childStarted(pid);
    }
    int waitStatus = 0;
    int result = 0;
    while (waitpid(pid, &waitStatus, 0) < 0) {
        if (errno != EINTR) {
            result = -1;
            break;
        }
    }
    if (result == 0)
        result = statusOf(waitStatus);
    // A SIGTERM or SIGHUP that came meanwhile ends this process here.
    TerminalRescue::childEnded();
    return result;
}
