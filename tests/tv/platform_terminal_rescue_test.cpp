/*
 * Checks that the terminal gets its modes back when a full-screen program dies, exits or is
 * stopped, and that it is left alone when nothing is armed. A test runs a lambda in a child on a
 * pseudo-terminal: it installs the handlers, arms them with marker strings, goes raw and then ends
 * in its own way. The parent judges by the exit code, which is 1000 plus the signal number after a
 * death by signal, by the order of the markers in the output, and by the modes left behind.
 * Installing and arming come before going raw, while the modes to return to are still in force.
 * The last tests add a process that plays a shell with job control.
 */
#include "tests/support/platform_pty_child.h"
#include "tv/platform/program_runner.h"
#include "tv/platform/terminal_rescue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using pty_test::PtyChild;

// Plain text in place of escape sequences, so that a test can find it in the output and check its
// place among other text.
constexpr const char* reset = "<<RESET>>";
constexpr const char* blank = "<<BLANK>>";

// The child's screen set-up: raw modes, as a full-screen program has them.
void goRaw() {
    termios raw{};
    tcgetattr(STDIN_FILENO, &raw);
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    // Written once the modes are raw, so in the output everything after READY comes from the time
    // the terminal needed rescuing.
    [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "READY", 5);
}

void armRaw() {
    // The -1 means that there is no wake-up pipe.
    TerminalRescue::install(STDIN_FILENO, STDOUT_FILENO, -1);
    // The empty middle argument is the text written when a stopped process is continued; these
    // tests do not need it.
    TerminalRescue::arm(reset, {}, blank);
    goRaw();
}

// Asks for the terminal's modes from the parent's side, after the child has changed them. It is
// false, too, when they cannot be read.
bool cooked(const PtyChild& child) {
    termios modes{};
    return child.modes(modes) && (modes.c_lflag & (ECHO | ICANON)) == (ECHO | ICANON);
}

TEST(TerminalRescue, FatalSignalsRestoreTheTerminalThenTakeTheirCourse) {
    for (int signal :
         {SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGINT, SIGQUIT, SIGBUS, SIGFPE, SIGILL}) {
        PtyChild child("xterm", TPoint{80, 25}, [signal] {
            armRaw();
            raise(signal);
            return 1;
        });
        ASSERT_TRUE(child.started());
        // The code shows a death by the signal itself, not an ordinary exit: after restoring, the
        // handler lets the signal take its default effect. Reaching the return would give 1.
        EXPECT_EQ(child.exitCode(), 1000 + signal) << "signal " << signal;
        std::string out = child.takeOutput();
        EXPECT_NE(out.find(std::string("READY") + blank + reset), std::string::npos)
            << "signal " << signal << ": " << out;
        EXPECT_TRUE(cooked(child)) << "signal " << signal;
    }
}

TEST(TerminalRescue, EndingSignalsDuringAProgramEndItFirstThenThisProcess) {
    for (const char* name : {"TERM", "HUP"}) {
        // The program sends the signal to its caller and waits; the signal that reaches it
        // says so on the terminal.
        const std::string script =
            std::string("trap 'kill $! 2>/dev/null; printf ENDED; exit 0' ") + name + "; kill -" +
            name + " $PPID; sleep 60 & wait";
        // The script sleeps in the background and waits, because a shell runs a trap at once
        // during wait but only after a foreground command has ended. The trap kills that sleep
        // through $!, so that it does not linger.
        PtyChild child("xterm", TPoint{80, 25}, [&script] {
            armRaw();
            ProgramRunner::run({"/bin/sh", "-c", script});
            [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "AFTER", 5);
            return 1;
        });
        ASSERT_TRUE(child.started());
        const int signal = std::string(name) == "TERM" ? SIGTERM : SIGHUP;
        EXPECT_EQ(child.exitCode(), 1000 + signal) << name;
        const std::string out = child.takeOutput();
        const std::size_t ended = out.find("ENDED");
        ASSERT_NE(ended, std::string::npos) << name << ": the program was not ended: " << out;
        // Searching from ENDED onwards proves the order: the terminal is reset only after the
        // started program has finished with it.
        EXPECT_NE(out.find(reset, ended), std::string::npos) << name << ": " << out;
        // The terminal then is the started program's: it is not blanked.
        EXPECT_EQ(out.find(blank), std::string::npos) << name << ": " << out;
        EXPECT_EQ(out.find("AFTER"), std::string::npos) << name << ": the caller went on";
        EXPECT_TRUE(cooked(child)) << name;
    }
}

TEST(TerminalRescue, TheSameEndingSignalAgainStillWaitsForTheProgram) {
    // The program sends SIGTERM to its caller and waits until one comes back, twice (each wait
    // gives up after ten seconds); having got both it says so on the terminal.
    const std::string script =
        "n=0; trap 'n=$((n+1))' TERM; "
        "waitFor() { i=0; while [ $n -lt $1 ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); "
        "done; }; "
        "kill -TERM $PPID; waitFor 1; kill -TERM $PPID; waitFor 2; [ $n -eq 2 ] && printf ENDED";
    PtyChild child("xterm", TPoint{80, 25}, [&script] {
        armRaw();
        ProgramRunner::run({"/bin/sh", "-c", script});
        return 1;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 1000 + SIGTERM);
    const std::string out = child.takeOutput();
    // ENDED needs both signals to come back. With only one, n stays 1, waitFor 2 gives up after
    // 1000 sleeps of 0.01 seconds, and the last test prints nothing.
    const std::size_t ended = out.find("ENDED");
    ASSERT_NE(ended, std::string::npos) << "the caller did not wait for the program: " << out;
    EXPECT_NE(out.find(reset, ended), std::string::npos) << out;
    EXPECT_TRUE(cooked(child));
}

TEST(TerminalRescue, AProgramRunWithoutEndingSignalsLeavesTheCallerGoingOn) {
    PtyChild child("xterm", TPoint{80, 25}, [] {
        armRaw();
        // The program's exit code comes back as the result of run, and the child passes it on as
        // its own.
        const int status = ProgramRunner::run({"/bin/sh", "-c", "exit 3"});
        [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "AFTER", 5);
        return status;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 3);
    EXPECT_NE(child.takeOutput().find("AFTER"), std::string::npos);
}

TEST(TerminalRescue, ExitRestoresTheTerminal) {
    PtyChild child("xterm", TPoint{80, 25}, [] {
        armRaw();
        // No signal is involved, so the restoring has to hang on something that std::exit runs.
        // The return after it is not reached; it gives the lambda its int result.
        std::exit(4);
        return 1;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 4);
    EXPECT_NE(child.takeOutput().find(reset), std::string::npos);
    EXPECT_TRUE(cooked(child));
}

// Being noreturn, it lets the lambda that ends with it do without a return value.
[[noreturn]] void throwUncaught() {
    throw std::runtime_error("nobody catches this");
}

TEST(TerminalRescue, UncaughtExceptionRestoresTheTerminalAndAborts) {
    // Thrown through a noexcept function: nothing (not even the test framework) catches it.
    PtyChild child("xterm", TPoint{80, 25}, []() noexcept -> int {
        armRaw();
        throwUncaught();
    });
    ASSERT_TRUE(child.started());
    // The terminate handler still has to end in an abort, so the parent sees SIGABRT as it would
    // without the rescue.
    EXPECT_EQ(child.exitCode(), 1000 + SIGABRT);
    std::string out = child.takeOutput();
    std::size_t resetAt = out.find(reset);
    ASSERT_NE(resetAt, std::string::npos);
    // The usual message follows on the restored terminal.
    EXPECT_NE(out.find("nobody catches this", resetAt), std::string::npos) << out;
    EXPECT_TRUE(cooked(child));
}

TEST(TerminalRescue, RestoresOnlyOnce) {
    PtyChild child("xterm", TPoint{80, 25}, [] {
        armRaw();
        TerminalRescue::restore();
        // Going raw again gives the second restore something it would visibly undo if it were
        // still armed.
        goRaw();
        TerminalRescue::restore(); // disarmed by the first: writes nothing, keeps raw modes
        raise(SIGTERM);
        return 1;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 1000 + SIGTERM);
    std::string out = child.takeOutput();
    std::size_t first = out.find(reset);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find(reset, first + 1), std::string::npos) << out;
    // The modes of the second goRaw survive both the second restore and the SIGTERM.
    EXPECT_FALSE(cooked(child));
}

TEST(TerminalRescue, DisarmedItLeavesTheTerminalAlone) {
    PtyChild child("xterm", TPoint{80, 25}, [] {
        armRaw();
        // Disarming stops the restoring only: the signal below still ends the process, but no
        // reset is written and the modes stay raw.
        TerminalRescue::disarm();
        raise(SIGTERM);
        return 1;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 1000 + SIGTERM);
    EXPECT_EQ(child.takeOutput().find(reset), std::string::npos);
    EXPECT_FALSE(cooked(child));
}

TEST(TerminalRescue, AnIgnoredSignalStaysIgnored) {
    PtyChild child("xterm", TPoint{80, 25}, [] {
        // Has to come before the install, which must find the signal ignored and leave it so.
        signal(SIGHUP, SIG_IGN); // as under nohup
        armRaw();
        raise(SIGHUP);
        // Keeps the child's own exit from writing the reset, so that the check of the output
        // speaks for SIGHUP alone.
        TerminalRescue::disarm();
        return 7;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 7);
    EXPECT_EQ(child.takeOutput().find(reset), std::string::npos);
}

// Needed only for its address, which the test compares with the installed handler.
void mine(int) {}
// Also compared by address; it aborts because a terminate handler must not return.
void myTerminate() {
    std::abort();
}

TEST(TerminalRescue, UninstallPutsTheHandlersBack) {
    PtyChild child("xterm", TPoint{80, 25}, [] {
        struct sigaction own {};
        own.sa_handler = mine;
        sigemptyset(&own.sa_mask);
        sigaction(SIGTERM, &own, nullptr);
        std::set_terminate(myTerminate);
        // Both handlers are set before this call, so they are what the install has to remember.
        TerminalRescue::install(STDIN_FILENO, STDOUT_FILENO, -1);
        struct sigaction during {};
        sigaction(SIGTERM, nullptr, &during);
        // Makes sure that the install really replaced both; otherwise finding them again after
        // uninstall would prove nothing.
        if (during.sa_handler == mine || std::get_terminate() == myTerminate)
            return 2;
        TerminalRescue::uninstall();
        struct sigaction after {};
        sigaction(SIGTERM, nullptr, &after);
        if (after.sa_handler != mine)
            return 3;
        return std::get_terminate() == myTerminate ? 0 : 4;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 0);
}

TEST(TerminalRescue, WindowChangeWakesThePipe) {
    PtyChild child("xterm", TPoint{80, 25}, [] {
        int fds[2];
        if (pipe(fds) != 0)
            return 2;
        // There is no arm here: the window-change signal reaches the pipe without it.
        TerminalRescue::install(STDIN_FILENO, STDOUT_FILENO, fds[1]);
        raise(SIGWINCH);
        raise(SIGWINCH);
        char bytes[4];
        // raise returns only after the handler has run, so both bytes are in the pipe by now. One
        // byte per signal makes 2, though there is room for 4.
        return read(fds[0], bytes, sizeof bytes) == 2 ? 0 : 3;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 0);
}

constexpr const char* resume = "<<RESUME>>";

// Runs program as a shell with job control would: in a process group of its own that has the
// terminal (a stop in the orphaned group of the test's child would be discarded), then, each
// time it has stopped, continues it, `stops` times. At each stop the shell writes what modes
// it found: "[stopped cooked]" or "[stopped raw]". Returns the program's exit code.
int runAsJob(const std::function<int()>& program, int stops = 1) {
    int go[2];
    if (pipe(go) != 0)
        return 80;
    pid_t job = fork();
    if (job == 0) {
        // Parent and child both call setpgid, so the group exists whichever of them runs first.
        setpgid(0, 0);
        char byte = 0;
        if (read(go[0], &byte, 1) != 1) // the terminal is ours from here on
            _exit(81);
        // Leaves by _exit, so no exit handler adds a reset to the output that the tests compare.
        _exit(program());
    }
    // Once the job has the terminal, this process is in the background, where tcsetpgrp would stop
    // it with SIGTTOU. The signal is ignored only after the fork, so the job keeps the default.
    signal(SIGTTOU, SIG_IGN); // the shell takes the terminal back, as shells do
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    // Sent only when the job's group has the terminal, since the job sets modes as soon as it
    // starts.
    [[maybe_unused]] ssize_t n = write(go[1], "g", 1);
    int status = 0;
    // The count has to match the program's own stops. With more, waitpid finds the job ended and
    // the result is 82; with fewer, the last waitpid waits for a job that stays stopped.
    for (int stop = 0; stop < stops; ++stop) {
        // Without WUNTRACED, waitpid would report only the job's end and not its stop.
        if (waitpid(job, &status, WUNTRACED) != job || !WIFSTOPPED(status))
            return 82;
        tcsetpgrp(STDIN_FILENO, getpgrp());
        termios modes{};
        tcgetattr(STDIN_FILENO, &modes);
        const bool cookedNow = (modes.c_lflag & (ECHO | ICANON)) == (ECHO | ICANON);
        n = write(STDOUT_FILENO, cookedNow ? "[stopped cooked]" : "[stopped raw]",
                  cookedNow ? 16 : 13);
        // The terminal is handed over before the continue: a job that set its modes from the
        // background would be stopped again.
        tcsetpgrp(STDIN_FILENO, job);
        kill(job, SIGCONT);
    }
    waitpid(job, &status, 0);
    return pty_test::exitCodeOf(status);
}

// A program that stops itself `stops` times and, continued, tells whether its modes are raw
// again (0) and whether a continue came on the wake-up pipe for each stop.
int stopAndGoOn(bool armed, int stops = 1) {
    int wake[2];
    if (pipe(wake) != 0)
        return 70;
    // A missing wake-up then shows as a failed read at once instead of a child that hangs.
    fcntl(wake[0], F_SETFL, O_NONBLOCK);
    TerminalRescue::install(STDIN_FILENO, STDOUT_FILENO, wake[1]);
    TerminalRescue::arm(reset, resume, blank);
    goRaw();
    if (!armed)
        TerminalRescue::disarm();
    bool raw = true;
    bool woken = true;
    for (int stop = 0; stop < stops; ++stop) {
        // The process stops inside this call and returns from it after runAsJob has sent SIGCONT,
        // so the checks below see the state after the continue.
        raise(SIGTSTP);
        termios modes{};
        tcgetattr(STDIN_FILENO, &modes);
        // Once false it stays false, so a single bad stop among several shows in the result.
        raw = raw && (modes.c_lflag & (ECHO | ICANON)) == 0;
        char byte = 0;
        // Takes one byte for each stop, so a byte left from an earlier stop cannot stand in for a
        // later one.
        woken = woken && read(wake[0], &byte, 1) == 1 && byte == TerminalRescue::continued;
    }
    // Adds 1 if the modes were not raw and 2 if a wake-up was missing, so 0 means both were right
    // and 3 that both failed.
    return (raw ? 0 : 1) + (woken ? 0 : 2);
}

TEST(TerminalRescue, AStopGivesTheTerminalBackAndAContinueTakesItAgain) {
    PtyChild child("xterm", TPoint{80, 25},
                   [] { return runAsJob([] { return stopAndGoOn(true); }); });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 0);
    const std::string out = child.takeOutput();
    // The shell's text in the middle proves the order: blank and reset come before the stop is
    // seen, the resume text only after the continue.
    EXPECT_NE(out.find(std::string("READY") + blank + reset + "[stopped cooked]" + resume),
              std::string::npos)
        << out;
}

TEST(TerminalRescue, EveryStopGivesTheTerminalBackNotOnlyTheFirst) {
    PtyChild child("xterm", TPoint{80, 25},
                   [] { return runAsJob([] { return stopAndGoOn(true, 2); }, 2); });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 0);
    const std::string out = child.takeOutput();
    // The second round has no READY, as goRaw ran only once: the continue itself brings the raw
    // modes back and arms the rescue again for the next stop.
    const std::string oneStop = std::string(blank) + reset + "[stopped cooked]" + resume;
    EXPECT_NE(out.find(std::string("READY") + oneStop + oneStop), std::string::npos) << out;
}

TEST(TerminalRescue, DisarmedAStopAndAContinueLeaveTheTerminalAlone) {
    PtyChild child("xterm", TPoint{80, 25},
                   [] { return runAsJob([] { return stopAndGoOn(false); }); });
    ASSERT_TRUE(child.started());
    // Raw all along, and no wake-up.
    EXPECT_EQ(child.exitCode(), 2);
    const std::string out = child.takeOutput();
    // READY directly followed by the shell's text shows that the stop wrote nothing.
    EXPECT_NE(out.find("READY[stopped raw]"), std::string::npos) << out;
    EXPECT_EQ(out.find(reset), std::string::npos) << out;
    EXPECT_EQ(out.find(resume), std::string::npos) << out;
}

TEST(TerminalRescue, AnIgnoredStopStaysIgnored) {
    PtyChild child("xterm", TPoint{80, 25}, [] {
        signal(SIGTSTP, SIG_IGN); // a shell without job control
        armRaw();
        // Returns at once because the stop is ignored; the exit code 7 shows that the child went
        // on to its end.
        raise(SIGTSTP);
        TerminalRescue::disarm();
        return 7;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.exitCode(), 7);
    EXPECT_EQ(child.takeOutput().find(reset), std::string::npos);
}

} // namespace
