#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// Reads an mbox file (or a single message file) sequentially with read(2) into a window of a
// fixed capacity that begins where the current message (or the text before the first one)
// begins, or later, where the message's reader has consumed it. A message larger than the
// window is read in parts, and read again from an earlier position for a second pass. A file
// that changes meanwhile gives a torn message at worst, never a fault.
class MboxReader {
public:
    static constexpr std::size_t defaultCapacity = 8u << 20;
    // Below this, the lookahead that a line's start needs would not fit.
    static constexpr std::size_t minimumCapacity = 64;
    // Offsets within a message held whole stay 32-bit.
    static constexpr std::size_t maximumCapacity = 1u << 30;

    explicit MboxReader(int descriptor, std::size_t capacity = defaultCapacity);

    // What has been read from the window's start on; views into it end with readMore().
    std::string_view text() const { return {buffer_.get() + begin_, end_ - begin_}; }
    // Adds to the end of text(), which may move. False when nothing more comes: the file has
    // ended, or text() fills the whole window (full()).
    bool readMore();
    bool full() const { return end_ - begin_ == capacity_; }
    // True once the file has ended (or a read failed): nothing lies beyond text().
    bool atEnd() const { return endOfFile_; }
    // The window then begins after the first length bytes.
    void consume(std::size_t length) { begin_ += length; }
    // Goes back to a position before the window, dropping it: false when the file cannot be
    // read there, or a read has failed before.
    bool rewind(std::int64_t position);

    std::size_t capacity() const { return capacity_; }
    // The file position of the window's start.
    std::int64_t position() const { return fileOffset_ + static_cast<std::int64_t>(begin_); }
    // errno of a failed read, which ends the file early; 0 otherwise.
    int readError() const { return readError_; }

private:
    int fd_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::int64_t fileOffset_ = 0; // file position of buffer_[0]
    bool endOfFile_ = false;
    int readError_ = 0;
};
