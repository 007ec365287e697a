/*
 * Keeps a window of the file in buffer_: the bytes from begin_ to end_ are unread, and nextRead_
 * is the file offset just after end_. Seeking only moves these marks; refill() does the reading,
 * with pread, so the descriptor's own offset is neither used nor changed.
 */
#include "mailbox/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

LineReader::LineReader(int descriptor, std::size_t bufferSize)
    : fd_(descriptor), capacity_(bufferSize < 2 * pieceLimit ? 2 * pieceLimit : bufferSize),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

void LineReader::seek(std::int64_t position) {
    begin_ = end_ = 0;
    nextRead_ = position < 0 ? 0 : position;
    endOfFile_ = false;
    failed_ = false;
}

void LineReader::seekKeepingBuffer(std::int64_t position) {
    // The file offset of buffer_[0]: with nextRead_ 5000 and end_ 2000 it is 3000, so position
    // 3500 just sets begin_ to 500. Position 5000 is outside, as its byte is not held yet.
    std::int64_t bufferStart = nextRead_ - static_cast<std::int64_t>(end_);
    if (position >= bufferStart && position < nextRead_) {
        begin_ = static_cast<std::size_t>(position - bufferStart);
        failed_ = false;
        return;
    }
    seek(position);
}

// Keeps at least one whole piece in the buffer unless the file ends first.
void LineReader::refill() {
    std::size_t left = end_ - begin_;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, left);
        begin_ = 0;
        end_ = left;
    }
    while (end_ < capacity_ && end_ - begin_ < pieceLimit) {
        std::size_t wanted = capacity_ - end_;
        // Near or past the read-ahead limit the request shrinks to the distance left, but not
        // below 1020 bytes unless the buffer has less room.
        if (readAheadEnd_ - nextRead_ < static_cast<std::int64_t>(wanted)) {
            std::int64_t ahead = readAheadEnd_ - nextRead_;
            std::int64_t least = 2 * static_cast<std::int64_t>(pieceLimit);
            wanted = std::min(wanted, static_cast<std::size_t>(ahead > least ? ahead : least));
        }
        ssize_t got = ::pread(fd_, buffer_.get() + end_, wanted, nextRead_);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // A read error ends the file here, as its end would.
            endOfFile_ = true;
            return;
        }
        end_ += static_cast<std::size_t>(got);
        nextRead_ += got;
    }
}
