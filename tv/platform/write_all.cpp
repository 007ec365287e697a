/*
 * Advances by what each write(2) accepted: if 4 of 10 bytes go out, the next call offers 6.
 */
#include "tv/platform/write_all.h"

#include <cerrno>
#include <unistd.h>

bool writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}
