/*
 * Feeds a file to a callback in pieces of at most 65536 bytes; an empty file succeeds without a
 * call.
 */
#include "compose/whole_file_reader.h"

#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

bool readWholeFile(int fd, const std::function<void(std::string_view)>& take) {
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // The view points into buffer, which the next read overwrites.
        take(std::string_view(buffer, static_cast<std::size_t>(n)));
        offset += n;
    }
}
