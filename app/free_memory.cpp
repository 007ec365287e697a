/*
 * Estimates the bytes the process can still obtain as the allocator's idle bytes plus what the
 * system would grant. The second part is the smallest of the kernel's available figure and the
 * room under two resource limits, with the usage figures read from /proc into a buffer on the
 * stack. Throughout, the value unlimited stands for a figure or limit that is absent, and it is
 * replaced by 0 before the sum is made.
 */
#include "app/free_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Being the largest value, it gives way to any real figure in std::min.
constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();

// Reads a small /proc file into buffer (always terminated); false when it cannot be read.
bool readProcFile(const char* path, char* buffer, std::size_t capacity) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::size_t used = 0;
    // One byte is held back for the terminator, so a buffer of 4096 takes at most 4095 bytes of
    // the file.
    while (used + 1 < capacity) {
        const ssize_t n = ::read(fd, buffer + used, capacity - 1 - used);
        if (n <= 0) {
            break;
        }
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    buffer[used] = '\0';
    return used > 0;
}

// The value in kB of the line "name: value kB" of a /proc text, in bytes; unlimited without it.
std::uint64_t kilobytesField(const char* text, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* line = text; line != nullptr && *line != '\0';) {
        // The ':' makes the name match as a whole and not as the start of a longer one.
        // line[length] is read only after a full match, so it never lies beyond the terminator.
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
            // strtoull skips the blanks before the number and stops at the unit: "MemAvailable:
            // 2048 kB" gives 2097152.
            return std::strtoull(line + length + 1, nullptr, 10) * 1024;
        }
        line = std::strchr(line, '\n');
        if (line != nullptr) {
            ++line;
        }
    }
    return unlimited;
}

std::uint64_t limitOf(int resource) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return unlimited;
    }
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

std::uint64_t roomUnder(std::uint64_t limit, std::uint64_t used) {
    // A plain subtraction would wrap when usage exceeds the limit. A usage field that was not
    // found arrives as unlimited and so leaves no room.
    return used >= limit ? 0 : limit - used;
}

// What the system can still give the process.
std::uint64_t obtainableMemory() {
    char text[4096];
    std::uint64_t room = unlimited;
    if (readProcFile("/proc/meminfo", text, sizeof text)) {
        room = kilobytesField(text, "MemAvailable");
    }
    const std::uint64_t addressLimit = limitOf(RLIMIT_AS);
    const std::uint64_t dataLimit = limitOf(RLIMIT_DATA);
    // The status file is read only when a limit is set. It may overwrite text because the
    // MemAvailable figure is already in room; if it cannot be read, the limits are left out of the
    // result.
    if ((addressLimit != unlimited || dataLimit != unlimited) &&
        readProcFile("/proc/self/status", text, sizeof text)) {
        if (addressLimit != unlimited) {
            room = std::min(room, roomUnder(addressLimit, kilobytesField(text, "VmSize")));
        }
        if (dataLimit != unlimited) {
            room = std::min(room, roomUnder(dataLimit, kilobytesField(text, "VmData")));
        }
    }
    // Without any figure the answer is 0, which also keeps the addition in totalFreeMemory from
    // wrapping.
    return room == unlimited ? 0 : room;
}

// The free bytes inside the allocator's own heap.
std::uint64_t heldFreeMemory() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // mallinfo2 exists from glibc 2.33 on; the older mallinfo counts in int, too narrow for large
    // heaps.
    return static_cast<std::uint64_t>(mallinfo2().fordblks);
#else
    return 0;
#endif
}

} // namespace

std::uint64_t totalFreeMemory() {
    return heldFreeMemory() + obtainableMemory();
}
