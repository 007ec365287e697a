/*
 * Runs small shell scripts through ProgramRunner::run, which starts a program, waits for it and
 * returns one number: the exit status, 128 plus the number of the signal that ended it, or -1 if
 * it could not be started. Further tests look at signals on both sides: the caller ignores
 * interrupt and quit while it waits, the program gets the default action, and the caller's own
 * handler is back afterwards.
 */
#include "tv/platform/program_runner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const char* const shell = "/bin/sh";

int runShell(const std::string& script) {
    return ProgramRunner::run({shell, "-c", script});
}

// The process id keeps test processes that run side by side from sharing a file.
std::string tempPath(const char* name) {
    return std::string(WQ_BINARY_DIR) + "/program_runner_" + name + "_" + std::to_string(getpid());
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(ProgramRunner, ExitStatusIsReturned) {
    EXPECT_EQ(runShell("exit 0"), 0);
    EXPECT_EQ(runShell("exit 3"), 3);
    EXPECT_EQ(runShell("exit 255"), 255);
}

TEST(ProgramRunner, ASignalGivesOneHundredTwentyEightPlusItsNumber) {
    EXPECT_EQ(runShell("kill -TERM $$"), 128 + SIGTERM);
    EXPECT_EQ(runShell("kill -KILL $$"), 128 + SIGKILL);
}

TEST(ProgramRunner, TheProgramGetsTheFileSizeSignalThatTheCallerIgnores) {
    // The caller sees a full file as a failed write; the program gets the usual action.
    void (*before)(int) = std::signal(SIGXFSZ, SIG_IGN);
    const std::string path = tempPath("fsize");
    // With a size limit of 0, the write by echo raises SIGXFSZ. It ends the shell only if the
    // caller's ignoring is not inherited.
    const int status = runShell("ulimit -f 0; echo x > " + path);
    std::signal(SIGXFSZ, before);
    std::remove(path.c_str());
    EXPECT_EQ(status, 128 + SIGXFSZ);
}

TEST(ProgramRunner, AProgramThatCannotStartGivesMinusOne) {
    EXPECT_EQ(ProgramRunner::run({}), -1);
    EXPECT_EQ(ProgramRunner::run({""}), -1);
    EXPECT_EQ(ProgramRunner::run({"/nonexistent/editor", "file"}), -1);
    // No search path: a bare name is looked for in the current directory only.
    EXPECT_EQ(ProgramRunner::run({"sh", "-c", "exit 0"}), -1);
}

TEST(ProgramRunner, AFileThatIsNoProgramGivesMinusOne) {
    std::string path = tempPath("data");
    {
        std::ofstream out(path);
        out << "exit 0\n";
    }
    // A shell given this text would exit with 0, so -1 shows that none steps in.
    EXPECT_EQ(ProgramRunner::run({path}), -1);
    std::remove(path.c_str());
}

TEST(ProgramRunner, ArgumentsArriveUntouchedWithoutAShell) {
    std::string out = tempPath("args");
    // The output path becomes the script's $0 and the five strings behind it "$@". Each is printed
    // with a | after it, so the empty one shows as ||.
    int status = ProgramRunner::run(
        {shell, "-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "", "*", "$HOME;x", "'q'"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(out), "a b||*|$HOME;x|'q'|");
    std::remove(out.c_str());
}

TEST(ProgramRunner, InterruptAndQuitAreIgnoredWhileTheProgramRuns) {
    // The program signals its parent, which must survive, and then exits with 7.
    EXPECT_EQ(runShell("kill -INT $PPID; kill -QUIT $PPID; exit 7"), 7);
}

TEST(ProgramRunner, TheProgramItselfGetsInterruptWithItsDefaultAction) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGINT, &ignore, &before);
    // Ignored signals stay ignored across exec unless they are reset; the script would then reach
    // exit 0.
    EXPECT_EQ(runShell("kill -INT $$; exit 0"), 128 + SIGINT);
    sigaction(SIGINT, &before, nullptr);
}

int handled = 0;
void countSignal(int) {
    ++handled;
}

TEST(ProgramRunner, TheCallersHandlersComeBackAfterwards) {
    struct sigaction mine {};
    mine.sa_handler = countSignal;
    sigemptyset(&mine.sa_mask);
    struct sigaction before {};
    sigaction(SIGINT, &mine, &before);
    EXPECT_EQ(runShell("exit 0"), 0);
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, &countSignal);
    handled = 0;
    raise(SIGINT);
    EXPECT_EQ(handled, 1);
    sigaction(SIGINT, &before, nullptr);

    sigset_t mask;
    // A null new set only reads the mask.
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_FALSE(sigismember(&mask, SIGCHLD));
}

} // namespace
