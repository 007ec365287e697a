#include "tv/platform/process_group.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs body in a child and gives its exit code (-1 when it did not exit).
int inChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(10);
        _exit(body());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int orphanedCode() {
    return ProcessGroup::orphaned() ? 1 : 0;
}

// In a session of its own: the leader's group is orphaned (its parent is in another session);
// a job started by the leader in a group of its own is not, nor is a process that the job
// runs in its group (a wrapper script's child).
TEST(ProcessGroup, OrphanedOnlyWhereNoParentInTheSessionWatchesTheGroup) {
    const int code = inChild([] {
        if (setsid() < 0)
            return 10;
        if (orphanedCode() != 1)
            return 11;
        const int job = inChild([] {
            setpgid(0, 0);
            if (orphanedCode() != 0)
                return 12;
            const int wrapped = inChild(orphanedCode);
            return wrapped == 0 ? 0 : 13;
        });
        return job;
    });
    EXPECT_EQ(code, 0);
}

} // namespace
