#pragma once

#include <string>
#include <vector>

// Runs an outside program the way system(3) would, but without a shell: argv[0] is the path
// of the program (no search path), the rest are its arguments, passed untouched.
class ProgramRunner {
public:
    // Waits for the program and gives its exit status, 128 + the signal number when a signal
    // ended it, or -1 when it could not be started (also for an empty argv). The caller
    // ignores SIGINT and SIGQUIT meanwhile, so that a Ctrl-C meant for the program does not
    // end the caller; the program itself gets them with their default actions.
    static int run(const std::vector<std::string>& argv);
};
