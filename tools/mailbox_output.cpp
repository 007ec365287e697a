#include "tools/mailbox_output.h"

#include "tools/mailbox_ending.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t bufferSize = 1u << 20;
// The bytes of one write. The page cache takes a write's size as a hint for the size of its
// blocks: a larger write gets blocks of 2 MiB and more, which a machine that hands out its
// memory lazily (or has given it back to its host) must first make ready, and then one import
// in two took four to six times as long as the others.
constexpr std::size_t writeLimit = 1u << 20;
// At most IOV_MAX pieces go into one writev.
constexpr std::size_t maxPieces = 1024;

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
        error = errno == EEXIST ? ": exists already (--append adds to it)"
                                : std::string(": ") + std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = ": not a regular file";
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
    buffer_ = std::make_unique_for_overwrite<char[]>(bufferSize);
    if (created_)
        return true;
    // The size only counts once the lock is held: another writer may have added meanwhile.
    if (::fstat(fd_, &status) != 0) {
        error = std::string(": ") + std::strerror(errno);
        close();
        return false;
    }
    originalSize_ = status.st_size;
    const MailboxEnding ending(fd_, originalSize_);
    // The reader would take the new messages for the rest of that body.
    if (ending.shortBy() > 0) {
        error = " ends inside a message (" + std::to_string(ending.shortBy()) +
                " bytes short); nothing appended";
        close();
        return false;
    }
    // A last line without its line feed would run into the first header line, and header
    // lines before the first new one would join its header.
    if (!ending.lastLineEnded())
        refer("\n");
    if (ending.insideHeader())
        refer("\n");
    return true;
}

void MailboxOutput::copy(std::string_view bytes) {
    // Before the bytes go into the buffer: a flush empties it, and a piece queued before the
    // flush would point at bytes that the next copies overwrite.
    if (bytes.size() > bufferSize - buffered_ || pending_.size() == maxPieces)
        flush();
    if (bytes.size() > bufferSize) {
        refer(bytes);
        flush();
        return;
    }
    std::memcpy(buffer_.get() + buffered_, bytes.data(), bytes.size());
    queue(buffer_.get() + buffered_, bytes.size());
    buffered_ += bytes.size();
}

void MailboxOutput::refer(std::string_view bytes) {
    if (pending_.size() == maxPieces)
        flush();
    queue(bytes.data(), bytes.size());
}

void MailboxOutput::queue(const char* data, std::size_t size) {
    if (size == 0)
        return;
    queued_ += static_cast<std::int64_t>(size);
    // Pieces that follow each other in memory go out as one.
    if (!pending_.empty()) {
        iovec& last = pending_.back();
        if (static_cast<const char*>(last.iov_base) + last.iov_len == data) {
            last.iov_len += size;
            return;
        }
    }
    pending_.push_back({const_cast<char*>(data), size});
}

void MailboxOutput::flush() {
    std::size_t first = 0;
    while (first < pending_.size() && writeError_ == 0) {
        // Whole pieces up to the limit; the last one is cut for this write and keeps its rest.
        std::size_t count = 0;
        std::size_t bytes = 0;
        while (first + count < pending_.size() && count < maxPieces && bytes < writeLimit)
            bytes += pending_[first + count++].iov_len;
        iovec& last = pending_[first + count - 1];
        const std::size_t cut = bytes > writeLimit ? bytes - writeLimit : 0;
        last.iov_len -= cut;
        const ssize_t written = ::writev(fd_, pending_.data() + first, static_cast<int>(count));
        last.iov_len += cut;
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            writeError_ = written < 0 ? errno : EIO;
            break;
        }
        // Past what went out; a piece written in part keeps its rest.
        auto left = static_cast<std::size_t>(written);
        while (first < pending_.size() && left >= pending_[first].iov_len)
            left -= pending_[first++].iov_len;
        if (left > 0) {
            pending_[first].iov_base = static_cast<char*>(pending_[first].iov_base) + left;
            pending_[first].iov_len -= left;
        }
    }
    pending_.clear();
    buffered_ = 0;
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

void MailboxOutput::cutBack(std::int64_t size) {
    flush();
    if (writeError_ != 0)
        return;
    // A new file is written at the descriptor's offset, which the cut does not move: the next
    // write would leave a hole of zero bytes where the cut-off bytes were.
    if (::ftruncate(fd_, size) != 0 || ::lseek(fd_, size, SEEK_SET) != size) {
        writeError_ = errno;
        return;
    }
    queued_ = size - originalSize_;
}

bool MailboxOutput::isFile(dev_t device, ino_t inode) const {
    return device == device_ && inode == inode_;
}

void MailboxOutput::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}
