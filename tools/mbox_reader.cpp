/*
 * Slides a window of fixed size over a file descriptor. readMore() moves the unconsumed bytes to
 * the buffer's front and appends what one read gives; rewind() empties the window and seeks. A
 * failed read counts as the file's end and rules out any later rewind().
 */
#include "tools/mbox_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

MboxReader::MboxReader(int descriptor, std::size_t capacity)
    : fd_(descriptor), capacity_(std::clamp(capacity, minimumCapacity, maximumCapacity)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

bool MboxReader::readMore() {
    if (endOfFile_)
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        fileOffset_ += static_cast<std::int64_t>(begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // Tested after the move, which makes room of consumed bytes: begin 10 and end 64 of 64 become
    // 0 and 54.
    if (end_ == capacity_)
        return false;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            readError_ = errno;
        endOfFile_ = true;
        return false;
    }
}

bool MboxReader::rewind(std::int64_t position) {
    if (readError_ != 0 || ::lseek(fd_, position, SEEK_SET) != position)
        return false;
    begin_ = 0;
    end_ = 0;
    fileOffset_ = position;
    endOfFile_ = false;
    return true;
}
