#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

// Reads a file line by line through its own buffer, at byte positions of its own (pread), so
// that several readers can share one descriptor. A line longer than pieceLimit characters is
// delivered in pieces of pieceLimit; a line feed right after a full piece gives an empty
// piece next. A read that finds no character at the end of the file delivers an empty piece
// and sets the failed state, which stays until seek().
class LineReader {
public:
    static constexpr std::size_t pieceLimit = 510;

    LineReader(int descriptor, std::size_t bufferSize);

    // Byte position of the next character to be read.
    std::int64_t position() const { return nextRead_ - static_cast<std::int64_t>(end_ - begin_); }
    // The next piece without its line feed; valid until the next call. Inline: the scan
    // calls it once for every line of the file.
    std::string_view readPiece() {
        if (end_ - begin_ < pieceLimit && !endOfFile_) {
            refill();
        }
        std::size_t available = end_ - begin_;
        if (available == 0) {
            failed_ = true;
            return {};
        }
        const char* start = buffer_.get() + begin_;
        std::size_t span = available < pieceLimit ? available : pieceLimit;
        const void* lineFeed = std::memchr(start, '\n', span);
        if (lineFeed != nullptr) {
            auto length = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start);
            begin_ += length + 1;
            return {start, length};
        }
        begin_ += span;
        return {start, span};
    }
    bool failed() const { return failed_; }
    // Goes to a byte position; clears the failed state and drops what was buffered.
    void seek(std::int64_t position);
    // The same, but keeps the buffer when the position lies in it, so that a reader that
    // visits the parts of a file in order reads each of them once.
    void seekKeepingBuffer(std::int64_t position);
    // Reads from the file need not go past this position (they still take a piece or two):
    // a reader that wants a few lines here and there does not copy the rest of its buffer.
    void limitReadAhead(std::int64_t end) { readAheadEnd_ = end; }

private:
    void refill();

    int fd_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::int64_t nextRead_ = 0; // file position of buffer_[end_]
    bool endOfFile_ = false;
    bool failed_ = false;
    std::int64_t readAheadEnd_ = INT64_MAX;
};
