#include "tests/support/platform_pty_child.h"
#include "tv/commands.h"
#include "tv/keys.h"
#include "tv/platform/curses_platform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

// The curses platform on a pseudo-terminal (platform_pty_child.h).
namespace {

using pty_test::exitCodeOf;
using pty_test::PtyChild;

// Makes one cell per byte, so the text has to be ASCII. Callers flush afterwards to send it.
void writeText(Platform& platform, int x, int y, const std::string& text) {
    std::vector<TScreenCell> cells;
    for (char c : text)
        cells.push_back(TScreenCell{static_cast<std::uint8_t>(c), 0x1E});
    platform.writeRow(x, y, cells.data(), static_cast<int>(cells.size()));
}

bool sigtermIsDefault() {
    struct sigaction current {};
    // A null new action only asks for the current one. The tests use it to see that the platform
    // has left or put back the default.
    sigaction(SIGTERM, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

TEST(CursesPlatform, RefusesToRunWithoutATerminal) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The waitpid below has no time limit, so the alarm ends a child that hangs; its death by
        // signal then fails the exit code check.
        alarm(20);
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        try {
            CursesPlatform platform;
            // _exit rather than return: the child is a copy of the test runner and would go on
            // with the runner's work.
            _exit(1);
        } catch (const std::runtime_error&) {
            _exit(sigtermIsDefault() ? 0 : 2);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(exitCodeOf(status), 0);
}

TEST(CursesPlatform, UnknownTerminalTypeIsRefusedAndLeavesNothingBehind) {
    PtyChild child("no-such-terminal-type", TPoint{80, 25}, [] {
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                CursesPlatform platform;
                return 1;
            } catch (const std::runtime_error&) {
                // a second attempt must meet the same refusal, not "already in use"
            } catch (...) {
                // An owner left behind by the first refusal would end up here, as the
                // std::logic_error that OneTerminalOneOwner expects.
                return 2;
            }
        }
        return sigtermIsDefault() ? 0 : 3;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 0);
}

TEST(CursesPlatform, OneTerminalOneOwner) {
    PtyChild child("xterm-256color", TPoint{80, 25}, [] {
        CursesPlatform first;
        try {
            CursesPlatform second;
            return 1;
        } catch (const std::logic_error&) {
            return 0;
        }
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 0);
}

TEST(CursesPlatform, ATerminalThatGoesAwayAsksOnceToQuit) {
    PtyChild child("xterm-256color", TPoint{80, 25}, [] {
        signal(SIGHUP, SIG_IGN); // so that the hang-up itself ends nothing
        CursesPlatform platform;
        writeText(platform, 0, 0, "READY");
        // Tells the parent that the platform is running, so the hang-up cannot come before it.
        platform.flush();
        TEvent ev;
        if (!platform.waitEvent(ev, 5000))
            return 10;
        if (ev.what != evCommand || ev.message.command != cmQuit)
            return 11;
        // Nothing more comes, and the wait still keeps its time instead of spinning.
        std::uint64_t start = platform.clockMs();
        if (platform.waitEvent(ev, 100))
            return 12;
        // A hung-up terminal counts as ready at once, so a wait that only polled it would return
        // early.
        if (platform.clockMs() - start < 100)
            return 13;
        return 0;
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitFor("READY"));
    child.hangUp();
    // After hangUp there is no descriptor left to read; poll skips a negative one, and its 20 ms
    // timeouts just pace the waiting.
    EXPECT_EQ(child.exitCode(), 0);
}

TEST(CursesPlatform, AResizeWhileSuspendedIsToldOnceAfterResume) {
    PtyChild child("xterm-256color", TPoint{80, 25}, [] {
        CursesPlatform platform;
        platform.flush();
        platform.suspend();
        [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "SUSPENDED\n", 10);
        // The console is cooked again: the test's line arrives after its resize.
        char line[16];
        if (read(STDIN_FILENO, line, sizeof line) <= 0)
            return 10;
        platform.resume();
        TEvent ev;
        if (!platform.waitEvent(ev, 5000) || ev.what != evCommand ||
            ev.message.command != cmScreenChanged)
            return 11;
        if (platform.screenSize() != TPoint{90, 20})
            return 12;
        // The window-change signal that came meanwhile makes no second one.
        if (platform.waitEvent(ev, 100))
            return 13;
        return 0;
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitFor("SUSPENDED"));
    // The resize goes before the line, since the line is what lets the child go on to resume.
    child.resize(TPoint{90, 20});
    child.send("go\n");
    EXPECT_EQ(child.exitCode(), 0);
}

// A way out blanks the screen only while it is the program's: a signal right after the start
// or right after a program run finds the alternate screen entered before anything is erased.
TEST(CursesPlatform, AWayOutBlanksOnlyTheProgramsOwnScreen) {
    for (bool afterARun : {false, true}) {
        PtyChild child("xterm-256color", TPoint{80, 25}, [afterARun] {
            CursesPlatform platform;
            if (afterARun) {
                platform.flush();
                platform.suspend();
                [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "[RUN]", 5);
                platform.resume();
            }
            // The way out has to tidy the terminal and still let the process die of the signal:
            // the parent expects 1000 + SIGTERM, not 1.
            raise(SIGTERM);
            return 1;
        });
        ASSERT_TRUE(child.started());
        EXPECT_EQ(child.exitCode(), 1000 + SIGTERM);
        const std::string out = child.takeOutput();
        const std::size_t from = afterARun ? out.find("[RUN]") : 0;
        ASSERT_NE(from, std::string::npos) << out;
        // This sequence enters the alternate screen, the next one homes the cursor and erases. If
        // the first is not found, enter is npos, the largest value, and the comparison fails.
        const std::size_t enter = out.find("\033[?1049h", from);
        const std::size_t erase = out.find("\033[H\033[2J", from);
        ASSERT_NE(erase, std::string::npos) << "after a run " << afterARun;
        EXPECT_LT(enter, erase) << "after a run " << afterARun;
    }
}

TEST(CursesPlatform, DrawsReadsKeysFollowsResizeAndGivesTheTerminalBack) {
    PtyChild child("xterm-256color", TPoint{100, 30}, [] {
        termios before{};
        tcgetattr(STDIN_FILENO, &before);
        {
            CursesPlatform platform;
            if (platform.screenSize() != TPoint{100, 30})
                return 10;
            if (platform.colourCount() != 16 || !platform.usesUtf8())
                return 11;
            termios during{};
            tcgetattr(STDIN_FILENO, &during);
            if ((during.c_lflag & (ECHO | ICANON)) != 0)
                return 12;
            // A full screen, so that sending all of it again would cost thousands of bytes.
            for (int y = 0; y < 30; ++y)
                writeText(platform, 0, y, std::string(100, '.'));
            writeText(platform, 0, 0, "HELLO");
            platform.flush();

            TEvent ev;
            if (!platform.waitEvent(ev, 5000) || ev.what != evKeyDown ||
                ev.keyDown.keyCode != kbCtrlLeft)
                return 13;
            writeText(platform, 0, 1, "KEYOK");
            platform.flush();

            // One changed cell is all that the next flush sends.
            if (!platform.waitEvent(ev, 5000) || ev.keyDown.keyCode != 'x')
                return 14;
            writeText(platform, 50, 20, "Z");
            platform.flush();

            if (!platform.waitEvent(ev, 5000) || ev.what != evCommand ||
                ev.message.command != cmScreenChanged)
                return 15;
            if (platform.screenSize() != TPoint{90, 20})
                return 16;

            // Also the start for the Esc check below: 900 ms covers this wait of 40, the parent's
            // answer and the escape delay, yet stays under curses' default of 1000.
            std::uint64_t start = platform.clockMs();
            if (platform.waitEvent(ev, 40))
                return 17;
            if (platform.clockMs() - start < 40)
                return 18;
            writeText(platform, 0, 0, "IDLEOK");
            platform.flush();

            // A lone Esc comes within the escape delay, not curses' second.
            if (!platform.waitEvent(ev, 5000) || ev.keyDown.keyCode != kbEsc)
                return 19;
            if (platform.clockMs() - start > 900)
                return 20;
        }
        termios after{};
        tcgetattr(STDIN_FILENO, &after);
        if ((after.c_lflag & (ECHO | ICANON)) != (before.c_lflag & (ECHO | ICANON)))
            return 21;
        return sigtermIsDefault() ? 0 : 22;
    });
    ASSERT_TRUE(child.started());

    ASSERT_TRUE(child.waitFor("HELLO"));
    // Taking the output empties the buffer, so later waits cannot match old text.
    std::string start = child.takeOutput();
    EXPECT_NE(start.find("\033[?1006h"), std::string::npos) << "SGR mouse reports asked for";
    EXPECT_NE(start.find("\033[?1002h"), std::string::npos) << "drag reports asked for";
    child.send("\033[1;5D");
    ASSERT_TRUE(child.waitFor("KEYOK"));
    // Takes in the rest of the KEYOK drawing, so that oneCell holds only what the next flush
    // sends.
    child.readUntilQuiet();
    child.takeOutput();

    child.send("x");
    ASSERT_TRUE(child.waitFor("Z"));
    child.readUntilQuiet();
    std::string oneCell = child.takeOutput();
    // The place, the colours and the glyph: a few dozen bytes, where the screen needs thousands.
    EXPECT_LT(oneCell.size(), 100u)
        << "a flush of one changed cell sent " << oneCell.size() << " bytes";
    // Terminal positions are row first and count from 1: cell (50, 20) is 21;51.
    EXPECT_NE(oneCell.find("\033[21;51H"), std::string::npos) << "the cursor goes to the cell";

    child.resize(TPoint{90, 20});
    ASSERT_TRUE(child.waitFor("IDLEOK"));
    // Sent only after IDLEOK: an earlier Esc would break the 40 ms of silence that the child
    // checks.
    child.send("\033");
    int code = child.exitCode();
    EXPECT_EQ(code, 0);
    // exitCode has read what the child sent while closing, so the switch-off is in the output by
    // now.
    std::string end = child.takeOutput();
    EXPECT_NE(end.find("\033[?1006l"), std::string::npos) << "mouse reports switched off";
}

bool isCommand(const TEvent& ev, std::uint16_t command) {
    return ev.what == evCommand && ev.message.command == command;
}

bool isKey(const TEvent& ev, std::uint16_t keyCode) {
    return ev.what == evKeyDown && ev.keyDown.keyCode == keyCode;
}

// The child is a session leader: its process group is orphaned, so a stop would be discarded.
// The suspend character then only draws the screen afresh; the screen is never left.
TEST(CursesPlatform, SuspendCharacterInAnOrphanedGroupOnlyRedraws) {
    PtyChild child("xterm-256color", TPoint{80, 25}, [] {
        CursesPlatform platform;
        writeText(platform, 0, 0, "READY");
        platform.flush();
        TEvent ev;
        if (!platform.waitEvent(ev, 5000) || !isCommand(ev, cmScreenChanged))
            return 10;
        platform.flush();
        writeText(platform, 0, 1, "AGAIN");
        platform.flush();
        if (!platform.waitEvent(ev, 5000) || !isKey(ev, 'x'))
            return 11;
        return 0;
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitFor("READY"));
    child.readUntilQuiet();
    child.takeOutput();
    child.send("\x1a");
    ASSERT_TRUE(child.waitFor("AGAIN"));
    const std::string redraw = child.takeOutput();
    EXPECT_NE(redraw.find("READY"), std::string::npos) << "the whole screen is sent again";
    EXPECT_EQ(redraw.find("\033[?1049l"), std::string::npos) << "the screen is not left";
    EXPECT_EQ(redraw.find("\033[?1006l"), std::string::npos) << "the mouse stays on";
    child.send("x");
    EXPECT_EQ(child.exitCode(), 0);
}

// As a shell's job (its own process group, its parent the session's leader), the suspend
// character stops the program with the console's modes given back, and a continue takes the
// screen again and asks for a redraw.
TEST(CursesPlatform, SuspendCharacterStopsTheJobAndTheContinueTakesTheScreenBack) {
    PtyChild child("xterm-256color", TPoint{80, 25}, [] {
        signal(SIGTTOU, SIG_IGN); // the leader takes the terminal back from the background
        int go[2];
        if (pipe(go) != 0)
            return 20;
        const pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            char c = 0;
            if (read(go[0], &c, 1) != 1) // until the job is in the foreground
                _exit(30);
            CursesPlatform platform;
            writeText(platform, 0, 0, "READY");
            platform.flush();
            TEvent ev;
            if (!platform.waitEvent(ev, 5000) || !isCommand(ev, cmScreenChanged))
                _exit(31);
            writeText(platform, 0, 1, "BACK");
            platform.flush();
            if (!platform.waitEvent(ev, 5000) || !isKey(ev, 'q'))
                _exit(32);
            _exit(0);
        }
        setpgid(job, job);
        tcsetpgrp(STDIN_FILENO, job);
        [[maybe_unused]] ssize_t n = write(go[1], "g", 1);
        int status = 0;
        if (waitpid(job, &status, WUNTRACED) != job || !WIFSTOPPED(status) ||
            WSTOPSIG(status) != SIGTSTP)
            return 21;
        termios modes{};
        tcgetattr(STDIN_FILENO, &modes);
        if ((modes.c_lflag & (ECHO | ICANON | ISIG)) != (ECHO | ICANON | ISIG))
            return 22;
        // What the shell does: it takes the terminal, and gives it back with the continue.
        tcsetpgrp(STDIN_FILENO, getpgrp());
        n = write(STDOUT_FILENO, "STOPPED\n", 8);
        char line[16];
        if (read(STDIN_FILENO, line, sizeof line) <= 0)
            return 23;
        tcsetpgrp(STDIN_FILENO, job);
        kill(-job, SIGCONT);
        if (waitpid(job, &status, 0) != job)
            return 24;
        return exitCodeOf(status);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitFor("READY"));
    child.readUntilQuiet();
    child.takeOutput();
    child.send("\x1a");
    ASSERT_TRUE(child.waitFor("STOPPED"));
    const std::string stop = child.takeOutput();
    EXPECT_NE(stop.find("\033[?1006l"), std::string::npos) << "mouse reports switched off";
    EXPECT_NE(stop.find("\033[?1049l"), std::string::npos) << "the normal screen again";
    child.send("fg\n");
    ASSERT_TRUE(child.waitFor("BACK"));
    const std::string back = child.takeOutput();
    EXPECT_NE(back.find("\033[?1049h"), std::string::npos) << "the program's screen again";
    EXPECT_NE(back.find("\033[?1006h"), std::string::npos) << "mouse reports again";
    EXPECT_NE(back.find("READY"), std::string::npos) << "the whole screen is sent again";
    child.send("q");
    EXPECT_EQ(child.exitCode(), 0);
}

} // namespace
