/*
 * Opens the file in non-blocking mode and switches the descriptor back to blocking before the
 * caller gets it.
 */
#include "compose/append_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

int openAppendDescriptor(int directory, const std::string& name, int extraFlags) {
    // O_NONBLOCK only for the open itself.
    const int fd = ::openat(
        directory, name.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | extraFlags, 0666);
    if (fd < 0)
        return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    // Only O_NONBLOCK is cleared, so O_APPEND stays set.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
