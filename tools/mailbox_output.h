#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <sys/uio.h>
#include <vector>

// The mailbox that an import writes: created exclusively (never over an existing file, never
// through a link), or with append an existing one extended at its end (created when
// missing); either way held under an exclusive lock. Small pieces are copied into a buffer,
// large ones are written from where they lie; both go out in order with writev. A failed
// write is remembered; finish() then undoes the run: a created file is removed, an extended
// one is cut back to its old size.
class MailboxOutput {
public:
    MailboxOutput() = default;
    ~MailboxOutput();
    MailboxOutput(const MailboxOutput&) = delete;
    MailboxOutput& operator=(const MailboxOutput&) = delete;

    // False when the file cannot be made ready, with error as the words that follow its name
    // (": " and errno's text, or " ends inside a message ..."); onWait is called once before
    // waiting for a lock that another program holds. An existing file is extended only when
    // its last message is whole.
    bool open(const std::string& path, bool append, const std::function<void()>& onWait,
              std::string& error);
    // Takes a copy of bytes.
    void copy(std::string_view bytes);
    // Takes bytes where they lie: they must stay there until the next flush().
    void refer(std::string_view bytes);
    void flush();
    // Writes what is pending and closes the file. False, with the run undone, when any write
    // failed.
    bool finish(std::string& error);
    // Undoes the run before finish(): nothing of it stays in the file.
    void discard();
    // The file's size once everything taken so far is written.
    std::int64_t size() const { return originalSize_ + queued_; }
    // Writes what is pending and cuts the file back to an earlier size(): a message that
    // turned out bad after parts of it were written leaves nothing.
    void cutBack(std::int64_t size);

    // To tell an input that is this very file.
    bool isFile(dev_t device, ino_t inode) const;

private:
    // The callers make room for one more piece first: queue itself never flushes.
    void queue(const char* data, std::size_t size);
    void close();

    std::string path_;
    int fd_ = -1;
    bool created_ = false;
    off_t originalSize_ = 0;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    int writeError_ = 0;
    std::unique_ptr<char[]> buffer_;
    std::size_t buffered_ = 0;
    std::int64_t queued_ = 0; // bytes taken since open(), written or not
    std::vector<iovec> pending_;
};
