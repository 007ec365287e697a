#include "tools/mbox_reader.h"

#include <cerrno>
#include <cstring>
#include <string.h>
#include <unistd.h>

namespace {

constexpr std::size_t initialCapacity = 8u << 20;
constexpr char separator[] = "\nFrom ";
constexpr std::size_t separatorLength = sizeof separator - 1;

} // namespace

MboxReader::MboxReader(int descriptor)
    : fd_(descriptor), capacity_(initialCapacity), buffer_(new char[initialCapacity]) {}

bool MboxReader::next(Part& part) {
    // A part begins at begin_ (a "From " line, or the start of the file); it ends after the
    // line feed of the next "\nFrom ".
    std::size_t scanFrom = begin_;
    for (;;) {
        if (end_ - scanFrom >= separatorLength) {
            const void* found =
                ::memmem(buffer_.get() + scanFrom, end_ - scanFrom, separator, separatorLength);
            if (found != nullptr) {
                const auto stop =
                    static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.get()) + 1;
                part.text = {buffer_.get() + begin_, stop - begin_};
                part.position = fileOffset_ + static_cast<std::int64_t>(begin_);
                begin_ = stop;
                return true;
            }
            // The separator may begin in the last few bytes and end in the next read.
            scanFrom = end_ - (separatorLength - 1);
        }
        if (!fill(scanFrom)) {
            if (readError_ != 0 || begin_ == end_)
                return false;
            part.text = {buffer_.get() + begin_, end_ - begin_};
            part.position = fileOffset_ + static_cast<std::int64_t>(begin_);
            begin_ = end_;
            return true;
        }
    }
}

bool MboxReader::fill(std::size_t& scanFrom) {
    if (endOfFile_)
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        fileOffset_ += static_cast<std::int64_t>(begin_);
        scanFrom -= scanFrom < begin_ ? scanFrom : begin_;
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == capacity_) {
        std::unique_ptr<char[]> larger(new char[capacity_ * 2]);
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
        endOfFile_ = true;
        return false;
    }
}
