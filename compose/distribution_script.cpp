#include "compose/distribution_script.h"

#include "compose/send_directory.h"

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the script however the append ends; the lock goes with the descriptor.
class OpenScript {
public:
    explicit OpenScript(const SendDirectory& directory)
        : fd_(directory.openForAppend(distributionScriptName)) {}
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

bool appendScriptLine(const SendDirectory& directory, const std::string& line) {
    OpenScript script(directory);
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
