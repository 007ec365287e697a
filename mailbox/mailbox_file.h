#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What tells one state of a file from another: which file it is (device and inode), its size
// and the time of its last change.
struct FileState {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    bool sameFile(const FileState& other) const {
        return device == other.device && inode == other.inode;
    }
};

// The read-only descriptor of a mailbox file. Only a regular file counts as a mailbox: a
// directory, FIFO or device is treated like a file that cannot be opened.
class MailboxFile {
public:
    explicit MailboxFile(const std::string& path);
    ~MailboxFile();
    MailboxFile(const MailboxFile&) = delete;
    MailboxFile& operator=(const MailboxFile&) = delete;

    // The state of the regular file at path now (one stat); none when there is no such file.
    static std::optional<FileState> look(const std::string& path);

    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    // The file's size in bytes when it was opened or last known to have grown.
    std::int64_t size() const { return state_.size; }
    const FileState& state() const { return state_; }
    // The file grew to `now` and is read on to there.
    void grewTo(const FileState& now) { state_ = now; }

private:
    int fd_ = -1;
    FileState state_;
};
