#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// Splits an mbox file into its parts: each part begins at a line that begins with "From " (a
// message's envelope line) and runs up to the next such line or the end of the file; the text
// before the first such line, if any, is a part of its own. The file is read sequentially
// with read(2), so a file that changes meanwhile gives a torn part at worst, never a fault;
// the buffer grows to hold the largest part.
class MboxReader {
public:
    struct Part {
        std::string_view text; // valid until the next call of next()
        std::int64_t position = 0;
    };

    explicit MboxReader(int descriptor);

    // False at the end of the file or when reading failed (readError() then tells errno; the
    // part being read is not delivered).
    bool next(Part& part);
    int readError() const { return readError_; }
    // Where reading failed or ended.
    std::int64_t position() const { return fileOffset_ + static_cast<std::int64_t>(end_); }

private:
    // Moves what is left to the front, grows the buffer when it is full, reads more. False
    // when nothing more came.
    bool fill(std::size_t& scanFrom);

    int fd_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::int64_t fileOffset_ = 0; // file position of buffer_[0]
    bool endOfFile_ = false;
    int readError_ = 0;
};
