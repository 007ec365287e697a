#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// Reads an mbox file (or a single message file) sequentially with read(2) into a window that
// begins where the current message (or the text before the first one) begins. The window grows to
// hold the largest message. A file that changes meanwhile gives a torn message at worst, never a
// fault.
class MboxReader {
public:
    explicit MboxReader(int descriptor);

    // What has been read from the window's start on; views into it end with readMore().
    std::string_view text() const { return {buffer_.get() + begin_, end_ - begin_}; }
    // Adds to the end of text(), which may move. False when nothing more comes.
    bool readMore();
    // The window then begins after the first length bytes.
    void consume(std::size_t length) { begin_ += length; }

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
