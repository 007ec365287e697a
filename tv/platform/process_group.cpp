#include "tv/platform/process_group.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// No chain of wrappers is this long; a loop in what /proc tells ends here too.
constexpr int deepestAncestor = 64;

} // namespace

bool ProcessGroup::orphaned() {
    const pid_t group = getpgrp();
    const pid_t session = getsid(0);
    pid_t member = getpid();
    for (int depth = 0; depth < deepestAncestor; ++depth) {
        const pid_t parent = depth == 0 ? getppid() : parentOf(member);
        if (parent <= 0) {
            return true;
        }
        const pid_t parentGroup = getpgid(parent);
        if (parentGroup < 0) {
            return true;
        }
        if (parentGroup != group) {
            return getsid(parent) != session;
        }
        member = parent;
    }
    return true;
}

pid_t ProcessGroup::parentOf(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    std::FILE* file = std::fopen(path, "re");
    if (file == nullptr) {
        return -1;
    }
    char line[1024];
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (!read) {
        return -1;
    }
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, the last ')' ends it.
    const char* end = std::strrchr(line, ')');
    int parent = -1;
    char state = 0;
    if (end == nullptr || std::sscanf(end + 1, " %c %d", &state, &parent) != 2) {
        return -1;
    }
    return static_cast<pid_t>(parent);
}
