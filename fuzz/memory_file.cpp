#include "memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

MemoryFile::MemoryFile(const std::uint8_t* data, std::size_t size)
    : fd_(::memfd_create("fuzz-input", MFD_CLOEXEC)) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < size) {
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n <= 0) {
            ::close(fd_);
            fd_ = -1;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
}

MemoryFile::~MemoryFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string MemoryFile::path() const {
    return "/proc/self/fd/" + std::to_string(fd_);
}
