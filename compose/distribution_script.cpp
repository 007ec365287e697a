#include "compose/distribution_script.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NONBLOCK only for the open: a pipe that nobody reads fails at once instead of holding the
// program; the write then waits as usual.
int openForAppending(const std::string& path) {
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Closes the script however the append ends; the lock goes with the descriptor.
class OpenScript {
public:
    explicit OpenScript(const std::string& path) : fd_(openForAppending(path)) {}
    ~OpenScript() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenScript(const OpenScript&) = delete;
    OpenScript& operator=(const OpenScript&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

bool lockWithoutWaiting(int fd) {
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result < 0 && errno == EINTR);
    return result == 0;
}

ssize_t writeOnce(int fd, const std::string& bytes) {
    ssize_t n = 0;
    do {
        n = ::write(fd, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    return n;
}

} // namespace

std::string scriptLine(const std::string& address, const std::string& fileName) {
    return "mail " + address + " <" + fileName + "\r\n";
}

bool appendScriptLine(const std::string& path, const std::string& line) {
    OpenScript script(path);
    if (script.fd() < 0 || !lockWithoutWaiting(script.fd()))
        return false;
    struct stat before {};
    if (::fstat(script.fd(), &before) != 0)
        return false;
    if (writeOnce(script.fd(), line) == static_cast<ssize_t>(line.size()))
        return true;
    // A piece of a line would break the script for the transport: take it out again.
    const int restored = ::ftruncate(script.fd(), before.st_size);
    static_cast<void>(restored);
    return false;
}
