/*
 * Keeps a sliding window of unread file bytes, refilled by pread from an offset of its own, so the
 * descriptor's shared file position is neither used nor moved.
 */
#include "mailbox/scan_buffer.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

ScanBuffer::ScanBuffer(int descriptor, std::size_t capacity)
    : fd_(descriptor), capacity_(capacity), buffer_(std::make_unique<char[]>(capacity + slack)) {}

void ScanBuffer::fill(std::size_t wanted) {
    if (endOfFile_ || end_ - begin_ >= wanted) {
        return;
    }
    std::size_t left = end_ - begin_;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, left);
        begin_ = 0;
        end_ = left;
    }
    // A wanted above capacity_ stops at a full buffer, leaving fewer bytes than asked for without
    // endOfFile_ being set.
    while (end_ < capacity_ && end_ - begin_ < wanted) {
        ssize_t got = ::pread(fd_, buffer_.get() + end_, capacity_ - end_, nextRead_);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            endOfFile_ = true;
            return;
        }
        end_ += static_cast<std::size_t>(got);
        nextRead_ += got;
    }
}
