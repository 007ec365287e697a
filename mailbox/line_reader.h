#pragma once

#include "mailbox/read_buffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Reads a file line by line through a buffer of its own, at byte positions of its own, so
// that several readers can share one descriptor. A line longer than pieceLimit characters is
// delivered in pieces of pieceLimit; a line feed right after a full piece gives an empty
// piece next. A read that finds no character at the end of the file delivers an empty piece
// and sets the failed state, which stays until a seek.
class LineReader {
public:
    static constexpr std::size_t pieceLimit = 510;

    LineReader(int descriptor, std::size_t bufferSize)
        : buffer_(descriptor, bufferSize < 2 * pieceLimit ? 2 * pieceLimit : bufferSize) {}

    // Byte position of the next character to be read.
    std::int64_t position() const { return buffer_.position(); }
    // The next piece without its line feed; valid until the next call. Inline: the loads call
    // it once for every line they read.
    std::string_view readPiece() {
        if (buffer_.available() < pieceLimit && !buffer_.atEndOfFile()) {
            buffer_.fill(pieceLimit);
        }
        std::size_t available = buffer_.available();
        if (available == 0) {
            failed_ = true;
            return {};
        }
        const char* start = buffer_.begin();
        std::size_t span = available < pieceLimit ? available : pieceLimit;
        const void* lineFeed = std::memchr(start, '\n', span);
        if (lineFeed != nullptr) {
            buffer_.consume(static_cast<const char*>(lineFeed) + 1);
            return {start, static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start)};
        }
        buffer_.consume(start + span);
        return {start, span};
    }
    bool failed() const { return failed_; }
    // Goes to a byte position; clears the failed state and drops what was buffered.
    void seek(std::int64_t position) {
        buffer_.seek(position);
        failed_ = false;
    }
    // The same, but keeps the buffer when the position lies in it, so that a reader that
    // visits the parts of a file in order reads each of them once.
    void seekKeepingBuffer(std::int64_t position) {
        buffer_.seekKeepingBuffer(position);
        failed_ = false;
    }
    // Reads from the file need not go past this position (they still take a piece or two):
    // a reader that wants a few lines here and there does not copy the rest of its buffer.
    void limitReadAhead(std::int64_t end) { buffer_.limitReadAhead(end); }

private:
    ReadBuffer buffer_;
    bool failed_ = false;
};
