#pragma once

#include <sys/types.h>

// What job control allows this process: the system discards a stop signal of its own
// (SIGTSTP, SIGTTIN, SIGTTOU) in an orphaned process group, where no shell would ever
// continue it.
class ProcessGroup {
public:
    // Whether no member of this process's group has a parent in another group of the same
    // session. The members looked at are this process and its ancestors inside the group (a
    // wrapper script, `timeout`), which is where a shell's job keeps its processes.
    static bool orphaned();

private:
    // The parent of pid; negative when the system does not tell.
    static pid_t parentOf(pid_t pid);
};
