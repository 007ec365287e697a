/*
 * Keeps the unconsumed bytes in one piece while more is read behind them. A call of readMore()
 * first closes the gap that consume() left, then doubles the buffer if it is still full, then adds
 * what one successful read gives.
 */
#include "tools/mbox_reader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t initialCapacity = 8u << 20;

} // namespace

MboxReader::MboxReader(int descriptor)
    : fd_(descriptor), capacity_(initialCapacity),
      buffer_(std::make_unique_for_overwrite<char[]>(initialCapacity)) {}

bool MboxReader::readMore() {
    if (endOfFile_)
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        // Keeps position() unchanged by the move: offset 1000 with begin_ 100 becomes 1100 with 0.
        fileOffset_ += static_cast<std::int64_t>(begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == capacity_) {
        auto larger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
        std::memcpy(larger.get(), buffer_.get(), end_);
        buffer_ = std::move(larger);
        capacity_ *= 2;
    }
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
        // Both the end and a failure are final: later calls return false without reading.
        endOfFile_ = true;
        return false;
    }
}
