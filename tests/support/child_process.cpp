#include "tests/support/child_process.h"

#include "tests/support/temp_dir.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

int waitFor(pid_t child) {
    int status = 0;
    // Only an interrupted wait is tried again; any other failure would repeat for ever.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ends the child with check's result. An exception must not carry the child back into the
// test runner, which would then run the remaining tests a second time.
[[noreturn]] void finishChild(const std::function<int()>& check) {
    try {
        ::_exit(check());
    } catch (...) {
        ::_exit(254);
    }
}

// Output the runner has not written yet would otherwise stand in the child's buffers too, and
// reach whatever the child's output goes to.
pid_t forkWithNothingPending() {
    std::fflush(nullptr);
    return ::fork();
}

bool dropPrivileges() {
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
}

} // namespace

int runUnprivileged(const std::function<int()>& check) {
    const pid_t child = forkWithNothingPending();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (!dropPrivileges())
            ::_exit(255);
        finishChild(check);
    }
    const int code = waitFor(child);
    return code == 255 ? -1 : code;
}

int runInChild(const std::function<int()>& check, unsigned timeoutSeconds) {
    const pid_t child = forkWithNothingPending();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::alarm(timeoutSeconds);
        finishChild(check);
    }
    return waitFor(child);
}

ProgramResult runProgram(const std::vector<std::string>& arguments, const std::string& input,
                         const std::string& workingDirectory) {
    TempDir streams;
    streams.write("in", input);
    const std::string in = streams.file("in");
    const std::string out = streams.file("out");
    const std::string err = streams.file("err");
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = forkWithNothingPending();
    if (child < 0)
        return {};
    if (child == 0) {
        const int inFd = ::open(in.c_str(), O_RDONLY);
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (inFd < 0 || outFd < 0 || errFd < 0 || ::dup2(inFd, 0) < 0 || ::dup2(outFd, 1) < 0 ||
            ::dup2(errFd, 2) < 0)
            ::_exit(127);
        if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0)
            ::_exit(127);
        ::alarm(60);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ProgramResult result;
    result.exitCode = waitFor(child);
    result.out = streams.read("out");
    result.err = streams.read("err");
    return result;
}
