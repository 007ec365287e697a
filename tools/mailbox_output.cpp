#include "tools/mailbox_output.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t bufferSize = 1u << 20;
// Pieces at least this large are not copied into the buffer first.
constexpr std::size_t directWrite = 256u << 10;

} // namespace

MailboxOutput::~MailboxOutput() {
    close();
}

bool MailboxOutput::open(const std::string& path, bool append, const std::function<void()>& onWait,
                         std::string& error) {
    path_ = path;
    // Mail is private: a new mailbox is the user's alone.
    constexpr int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    fd_ = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_EXCL, 0600);
    created_ = fd_ >= 0;
    // Read access for the look at the last byte.
    if (fd_ < 0 && errno == EEXIST && append)
        fd_ = ::open(path.c_str(), flags | O_RDWR | O_APPEND);
    if (fd_ < 0) {
        error = errno == EEXIST ? "exists already (--append adds to it)" : std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "not a regular file";
        close();
        return false;
    }
    device_ = status.st_dev;
    inode_ = status.st_ino;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK && onWait)
            onWait();
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    buffer_.reset(new char[bufferSize]);
    if (created_)
        return true;
    // The size only counts once the lock is held: another writer may have added meanwhile.
    if (::fstat(fd_, &status) != 0) {
        error = std::strerror(errno);
        close();
        return false;
    }
    originalSize_ = status.st_size;
    char last = '\n';
    if (originalSize_ > 0 && ::pread(fd_, &last, 1, originalSize_ - 1) != 1)
        last = '\n';
    // A last line without its line feed would run into the first header line.
    if (last != '\n')
        write("\n");
    return true;
}

void MailboxOutput::write(std::string_view bytes) {
    if (bytes.size() >= directWrite) {
        flush();
        writeOut(bytes);
        return;
    }
    if (buffered_ + bytes.size() > bufferSize)
        flush();
    std::memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
    buffered_ += bytes.size();
}

void MailboxOutput::flush() {
    writeOut({buffer_.get(), buffered_});
    buffered_ = 0;
}

void MailboxOutput::writeOut(std::string_view bytes) {
    while (!bytes.empty() && writeError_ == 0) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            writeError_ = written < 0 ? errno : EIO;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool MailboxOutput::finish(std::string& error) {
    if (fd_ < 0)
        return false;
    flush();
    if (writeError_ != 0) {
        error = std::strerror(writeError_);
        discard();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) == 0)
        return true;
    error = std::strerror(errno);
    if (created_)
        ::unlink(path_.c_str());
    return false;
}

void MailboxOutput::discard() {
    if (fd_ < 0)
        return;
    // Under the lock still, so that nobody else's additions are cut off.
    if (created_)
        ::unlink(path_.c_str());
    else if (::ftruncate(fd_, originalSize_) != 0)
        writeError_ = errno;
    close();
}

bool MailboxOutput::isFile(dev_t device, ino_t inode) const {
    return device == device_ && inode == inode_;
}

void MailboxOutput::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}
