#pragma once

#include <cstdint>
#include <string>

// The read-only descriptor of a mailbox file. Only a regular file counts as a mailbox: a
// directory, FIFO or device is treated like a file that cannot be opened.
class MailboxFile {
public:
    explicit MailboxFile(const std::string& path);
    ~MailboxFile();
    MailboxFile(const MailboxFile&) = delete;
    MailboxFile& operator=(const MailboxFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    // The file's size in bytes when it was opened.
    std::int64_t size() const { return size_; }

private:
    int fd_ = -1;
    std::int64_t size_ = 0;
};
