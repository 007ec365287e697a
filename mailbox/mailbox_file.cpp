/*
 * Opens a mailbox and takes its state from the descriptor, while look() takes the same state from
 * a path without opening it, so that the two can be compared.
 */
#include "mailbox/mailbox_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileState stateOf(const struct stat& info) {
    FileState state;
    state.device = static_cast<std::uint64_t>(info.st_dev);
    state.inode = static_cast<std::uint64_t>(info.st_ino);
    state.size = info.st_size;
#ifdef __APPLE__
    const struct timespec& modified = info.st_mtimespec;
#else
    const struct timespec& modified = info.st_mtim;
#endif
    // 2 s and 5 ns give 2000000005.
    state.modifiedNs = static_cast<std::int64_t>(modified.tv_sec) * 1000000000 + modified.tv_nsec;
    return state;
}

} // namespace

MailboxFile::MailboxFile(const std::string& path) {
    // Non-blocking, so that opening a FIFO cannot hang before the type is known.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    // Asked of the descriptor, so that type and state belong to the opened file even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // fd_ stays -1: isOpen() is false and the destructor closes nothing.
        return;
    }
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    fd_ = fd;
    state_ = stateOf(info);
}

std::optional<FileState> MailboxFile::look(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return stateOf(info);
}

MailboxFile::~MailboxFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}
