#include "bench/terminal_bytes.h"

#include "app/my_app.h"
#include "app/open_mailbox.h"
#include "mailbox/messages_collection.h"
#include "mime/encoded_words.h"
#include "tv/platform/curses_platform.h"

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program in the child: its two windows on the mailbox, until Alt-X.
[[noreturn]] void runProgram(const std::string& slaveName, const std::string& mailbox,
                             const char* term) {
    setsid();
    int slave = open(slaveName.c_str(), O_RDWR);
    if (slave < 0) {
        _exit(90);
    }
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    close(slave);
    setenv("TERM", term, 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    try {
        auto app = std::make_unique<TMyApp>(makeCursesPlatform());
        auto messages = std::make_shared<TMessagesCollection>(
            mailbox, TMessagesCollection::memoryNeverLow, &EncodedWords::decode);
        showMailbox(*app, messages);
        app->run();
    } catch (...) {
        _exit(91);
    }
    _exit(0);
}

// Reads what the program writes until it has been quiet for quietMs; the bytes read.
long drain(int master, int quietMs) {
    long bytes = 0;
    char buffer[65536];
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, quietMs) <= 0) {
            return bytes;
        }
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) {
            return bytes;
        }
        bytes += n;
    }
}

bool type(int master, const std::string& bytes) {
    return write(master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

} // namespace

double terminalBytesPerKey(const std::string& mailbox, TPoint size, const char* term,
                           const std::vector<std::string>& setup, const std::string& key,
                           int count) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        return -1;
    }
    const std::string slaveName = ptsname(master);
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(size.x);
    ws.ws_row = static_cast<unsigned short>(size.y);
    ioctl(master, TIOCSWINSZ, &ws);
    pid_t child = fork();
    if (child == 0) {
        close(master);
        runProgram(slaveName, mailbox, term);
    }
    double perKey = -1;
    // The opening and the first screen, then each key once the program has answered it.
    drain(master, 1000);
    bool typed = true;
    for (const std::string& step : setup) {
        typed = typed && type(master, step);
        drain(master, 100);
    }
    long bytes = 0;
    for (int i = 0; i < count && typed; ++i) {
        typed = type(master, key);
        bytes += drain(master, 40);
    }
    if (typed && count > 0) {
        perKey = static_cast<double>(bytes) / count;
    }
    type(master, "\x1bx"); // Alt-X
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; waited < 50 && ended == 0; ++waited) {
        drain(master, 100);
        ended = waitpid(child, &status, WNOHANG);
    }
    if (ended != child) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        perKey = -1;
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        perKey = -1;
    }
    close(master);
    return perKey;
}
