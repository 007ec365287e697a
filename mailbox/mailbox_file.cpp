#include "mailbox/mailbox_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

MailboxFile::MailboxFile(const std::string& path) {
    // Non-blocking, so that opening a FIFO cannot hang before the type is known.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    fd_ = fd;
    size_ = info.st_size;
}

MailboxFile::~MailboxFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}
