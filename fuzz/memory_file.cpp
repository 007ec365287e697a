/*
 * Copies the input into an anonymous memory file and names it through /proc/self/fd. If creating
 * or filling it fails, the descriptor stays -1.
 */
#include "memory_file.h"

#include "tv/platform/write_all.h"

#include <sys/mman.h>
#include <unistd.h>

MemoryFile::MemoryFile(const std::uint8_t* data, std::size_t size)
    : fd_(::memfd_create("fuzz-input", MFD_CLOEXEC)) {
    if (fd_ >= 0 && !writeAll(fd_, reinterpret_cast<const char*>(data), size)) {
        ::close(fd_);
        fd_ = -1;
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
