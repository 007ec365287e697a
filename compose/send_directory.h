#pragma once

#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

// The send directory (SENDPATH), held open while one step works in it. Every file in it is
// reached through the directory and never through a symbolic link, so that a distrib.x or an
// outgoing file that someone replaced by a link is not written through; SENDPATH itself may be
// a link that the user made. Each open gives a descriptor, or -1 with errno set.
class SendDirectory {
public:
    // path ends with '/', as SENDPATH does; isOpen() is false when it is no directory.
    explicit SendDirectory(const std::string& path);
    // The SENDPATH setting.
    SendDirectory();
    ~SendDirectory();
    SendDirectory(const SendDirectory&) = delete;
    SendDirectory& operator=(const SendDirectory&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    std::string fullPath(const std::string& name) const { return path_ + name; }
    // Whether files can be made in it (read-only file systems and permissions included).
    bool writable() const;

    // A new file of that name, never over anything that exists (a link included).
    int createNew(const std::string& name) const;
    // For writing at its end, created when missing; a pipe that nobody reads fails at once.
    int openForAppend(const std::string& name) const;
    int openForReading(const std::string& name) const;
    // What the entry of that name is, not following a link ("." for the directory itself);
    // nothing when there is none or the directory is not open.
    std::optional<struct stat> status(const std::string& name) const;
    // Whether the name is a symbolic link.
    bool isLink(const std::string& name) const;
    bool remove(const std::string& name) const;
    // Puts the file `from` in the place of `to` in one step; a link at `to` is replaced, not
    // followed.
    bool replace(const std::string& from, const std::string& to) const;
    // The names of the regular files in it, in no particular order.
    std::vector<std::string> fileNames() const;

private:
    std::string path_;
    int fd_ = -1;
};
