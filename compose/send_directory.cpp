/*
 * Keeps one descriptor of the send directory open and works on names relative to it, so that all
 * calls on one object stay in the same directory even when its path is renamed or replaced
 * meanwhile. A failed open leaves the descriptor negative, and the calls then report failure
 * through their own results. Names must be relative: the system ignores the descriptor for an
 * absolute path.
 */
#include "compose/send_directory.h"

#include "base/settings.h"
#include "compose/append_descriptor.h"

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The default protection of a new file; the user's umask narrows it.
constexpr mode_t newFileMode = 0666;

} // namespace

SendDirectory::SendDirectory(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

SendDirectory::SendDirectory() : SendDirectory(settings.SENDPATH) {}

SendDirectory::~SendDirectory() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool SendDirectory::writable() const {
    // Making a name in a directory takes both write and search permission. AT_EACCESS asks for the
    // effective user, as opening a file does.
    return fd_ >= 0 && ::faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

int SendDirectory::createNew(const std::string& name) const {
    // O_EXCL refuses a link too, even one that points nowhere.
    return ::openat(fd_, name.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, newFileMode);
}

int SendDirectory::openForAppend(const std::string& name) const {
    return openAppendDescriptor(fd_, name, O_NOFOLLOW);
}

int SendDirectory::openForReading(const std::string& name) const {
    // A pipe put there would hold the program: it is no file of ours anyway.
    return ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
}

// Describes a link itself, not what it points to. isLink depends on this, and it is also why
// fileNames leaves links out.
std::optional<struct stat> SendDirectory::status(const std::string& name) const {
    struct stat status {};
    if (fd_ < 0 || ::fstatat(fd_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return status;
}

bool SendDirectory::isLink(const std::string& name) const {
    const std::optional<struct stat> found = status(name);
    return found && S_ISLNK(found->st_mode);
}

bool SendDirectory::remove(const std::string& name) const {
    return ::unlinkat(fd_, name.c_str(), 0) == 0;
}

bool SendDirectory::replace(const std::string& from, const std::string& to) const {
    // A file already named `to` is replaced in one step, so that name is never missing in between.
    return ::renameat(fd_, from.c_str(), fd_, to.c_str()) == 0;
}

std::vector<std::string> SendDirectory::fileNames() const {
    std::vector<std::string> names;
    // A descriptor of its own, because closedir closes the one it was given and fd_ must stay
    // open. Opening "." again also starts each listing at the first entry.
    const int listing = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return names;
    DIR* entries = ::fdopendir(listing);
    // The stream takes the descriptor over only on success, so after a failure it has to be closed
    // here.
    if (entries == nullptr) {
        ::close(listing);
        return names;
    }
    // The entry may be overwritten by the next readdir, so its name is copied. "." and ".." drop
    // out as directories, and the names come in no particular order.
    while (const dirent* entry = ::readdir(entries)) {
        const std::optional<struct stat> found = status(entry->d_name);
        if (found && S_ISREG(found->st_mode))
            names.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    return names;
}
