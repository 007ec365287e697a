#include "compose/locked_script.h"

#include "compose/distribution_script.h"
#include "compose/send_directory.h"

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

LockedScript::LockedScript(const SendDirectory& directory, bool create) : directory_(directory) {
    fd_ = create ? directory.openForAppend(distributionScriptName)
                 : directory.openForReading(distributionScriptName);
    if (fd_ < 0) {
        // Nothing to lock and nothing named; another copy that makes it now finds this
        // step's work done or not begun.
        held_ = !create && errno == ENOENT;
        return;
    }
    held_ = lockWithoutWaiting(fd_);
}

LockedScript::~LockedScript() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<ScriptEntries> LockedScript::entries() const {
    if (!held_)
        return std::nullopt;
    if (fd_ < 0)
        return ScriptEntries();
    // A descriptor opened for appending cannot be read: the same file through another one.
    const int reader = directory_.openForReading(distributionScriptName);
    std::optional<ScriptEntries> entries = ScriptEntries::fromDescriptor(reader);
    if (reader >= 0)
        ::close(reader);
    return entries;
}

bool LockedScript::append(const std::string& line) const {
    if (!held_ || fd_ < 0)
        return false;
    struct stat before {};
    if (::fstat(fd_, &before) != 0)
        return false;
    if (writeOnce(fd_, line) == static_cast<ssize_t>(line.size()))
        return true;
    // A piece of a line would break the script for the transport: take it out again.
    const int restored = ::ftruncate(fd_, before.st_size);
    static_cast<void>(restored);
    return false;
}
