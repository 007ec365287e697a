#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs check in a forked child that first drops to an unprivileged uid and gid (65534) when
// running as root, so that file permissions bite. Returns the child's exit code (check's
// result; 254 when check threw), or -1 when the child died or could not drop its privileges.
int runUnprivileged(const std::function<int()>& check);

// Runs check in a forked child and gives its result (254 when check threw); -1 when the child
// died (a signal, an alarm after timeoutSeconds).
int runInChild(const std::function<int()>& check, unsigned timeoutSeconds);

struct ProgramResult {
    int exitCode = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with input as its standard input and collects what it writes.
ProgramResult runProgram(const std::vector<std::string>& arguments, const std::string& input,
                         const std::string& workingDirectory = {});
