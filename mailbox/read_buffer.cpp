#include "mailbox/read_buffer.h"

#include "mailbox/read_ahead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

// Not zeroed as a whole: a buffer takes room only where the reads have been, which keeps the
// loads' and the helpers' buffers small.
ReadBuffer::ReadBuffer(int descriptor, std::size_t capacity)
    : fd_(descriptor), capacity_(capacity),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity + slack)), data_(buffer_.get()) {
    std::memset(buffer_.get(), 0, slack);
}

void ReadBuffer::fill(std::size_t wanted) {
    if (endOfFile_ || end_ - begin_ >= wanted) {
        return;
    }
    std::size_t left = end_ - begin_;
    if (source_ != nullptr) {
        fillFromSource(wanted);
        return;
    }
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, left);
        begin_ = 0;
        end_ = left;
    }
    while (end_ < capacity_ && end_ - begin_ < wanted) {
        std::size_t room = capacity_ - end_;
        std::int64_t ahead =
            std::max(readAheadEnd_ - nextRead_, 2 * static_cast<std::int64_t>(wanted));
        std::size_t size =
            ahead < static_cast<std::int64_t>(room) ? static_cast<std::size_t>(ahead) : room;
        ssize_t got = ::pread(fd_, buffer_.get() + end_, size, nextRead_);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            endOfFile_ = true;
            break;
        }
        end_ += static_cast<std::size_t>(got);
        nextRead_ += got;
    }
    // The bytes after the file's are looked at, though never taken for part of it.
    std::memset(buffer_.get() + end_, 0, slack);
}

// The source's chunks are larger than the buffer: the window on them grows by at most the
// buffer's capacity at a time, so that a reader sees its bytes come as often as from its own
// reads. At a chunk's end the bytes not taken go in front of the next chunk.
void ReadBuffer::fillFromSource(std::size_t wanted) {
    const std::size_t left = end_ - begin_;
    if (left + (chunkEnd_ - end_) < wanted && !chunkLast_) {
        const std::int64_t at = position();
        const ReadAhead::Chunk chunk = source_->next(begin(), chunkEnd_ - begin_);
        data_ = chunk.data;
        begin_ = 0;
        end_ = left;
        chunkEnd_ = chunk.size;
        chunkLast_ = chunk.last;
        nextRead_ = at + static_cast<std::int64_t>(left);
    }
    const std::size_t step = std::min(chunkEnd_ - end_, std::max(capacity_, wanted));
    end_ += step;
    nextRead_ += static_cast<std::int64_t>(step);
    endOfFile_ = chunkLast_ && end_ == chunkEnd_;
}

void ReadBuffer::takeFrom(ReadAhead& source) {
    source_ = &source;
    begin_ = end_ = chunkEnd_ = 0;
    chunkLast_ = false;
    nextRead_ = source.start();
    endOfFile_ = false;
}

void ReadBuffer::seek(std::int64_t position) {
    begin_ = end_ = 0;
    nextRead_ = position < 0 ? 0 : position;
    endOfFile_ = false;
}

void ReadBuffer::seekKeepingBuffer(std::int64_t position) {
    std::int64_t bufferStart = nextRead_ - static_cast<std::int64_t>(end_);
    if (position >= bufferStart && position < nextRead_) {
        begin_ = static_cast<std::size_t>(position - bufferStart);
        return;
    }
    seek(position);
}
