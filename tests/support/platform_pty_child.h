#pragma once

#include "tv/point.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

// A child process on a pseudo-terminal of the test's own: the child owns the terminal, the
// test plays the terminal emulator on the other side. Nothing waits for the test's own
// standard input.
namespace pty_test {

inline std::uint64_t nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000u +
           static_cast<std::uint64_t>(t.tv_nsec / 1000000);
}

inline int exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 1000 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Runs body in a child whose standard input and output are the slave side of a new
// pseudo-terminal of the given size, with the given TERM. The child's exit code is body's.
class PtyChild {
public:
    PtyChild(const char* term, TPoint size, std::function<int()> body) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        std::string slaveName = ptsname(master_);
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(size.x);
        ws.ws_row = static_cast<unsigned short>(size.y);
        ioctl(master_, TIOCSWINSZ, &ws);
        pid_ = fork();
        if (pid_ == 0) {
            alarm(20); // never outlive a broken test
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore); // crashes on purpose leave no core files
            setsid();
            int slave = open(slaveName.c_str(), O_RDWR); // becomes the controlling terminal
            if (slave < 0)
                _exit(90);
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, STDIN_FILENO);
            dup2(slave, STDOUT_FILENO);
            dup2(slave, STDERR_FILENO);
            close(slave);
            close(master_);
            setenv("TERM", term, 1);
            setenv("LANG", "C.UTF-8", 1);
            unsetenv("LC_ALL");
            // The child never returns into the test framework, whatever body does.
            try {
                _exit(body());
            } catch (...) {
                _exit(99);
            }
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyChild() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
    }

    bool started() const { return pid_ > 0; }

    // Reads until the output holds text; false after timeoutMs.
    bool waitFor(const std::string& text, int timeoutMs = 5000) {
        std::uint64_t end = nowMs() + static_cast<std::uint64_t>(timeoutMs);
        while (output_.find(text) == std::string::npos) {
            std::uint64_t now = nowMs();
            if (now >= end)
                return false;
            readSome(static_cast<int>(end - now));
        }
        return true;
    }
    // Reads until nothing came for quietMs.
    void readUntilQuiet(int quietMs = 150) {
        while (readSome(quietMs)) {
        }
    }
    void send(const std::string& bytes) {
        [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
    }
    void resize(TPoint size) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(size.x);
        ws.ws_row = static_cast<unsigned short>(size.y);
        ioctl(master_, TIOCSWINSZ, &ws);
    }
    // The terminal goes away, as when its window is closed.
    void hangUp() {
        if (master_ >= 0)
            close(master_);
        master_ = -1;
    }
    // The terminal's modes as the child left them.
    bool modes(termios& out) const { return tcgetattr(master_, &out) == 0; }
    std::string takeOutput() {
        std::string out;
        out.swap(output_);
        return out;
    }
    // Waits for the child's end, reading its output meanwhile.
    int exitCode(int timeoutMs = 10000) {
        std::uint64_t end = nowMs() + static_cast<std::uint64_t>(timeoutMs);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (nowMs() >= end) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                reaped_ = true;
                return -1;
            }
            readSome(20);
        }
        reaped_ = true;
        // What the child wrote just before it ended may still wait in the terminal.
        while (readSome(0)) {
        }
        return exitCodeOf(status);
    }

private:
    bool readSome(int timeoutMs) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0)
            return false;
        char buffer[4096];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    std::string output_;
};

} // namespace pty_test
