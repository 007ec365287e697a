#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class ReadAhead;

// A window on a file read with pread at positions of its own, so that several readers can
// share one descriptor: the unread bytes at [begin(), end()), and 64 readable bytes past end()
// so that a vector compare may look at whole 64-byte groups (what lies there is no part of the
// file).
class ReadBuffer {
public:
    static constexpr std::size_t slack = 64;

    ReadBuffer(int descriptor, std::size_t capacity);

    const char* begin() const { return data_ + begin_; }
    const char* end() const { return data_ + end_; }
    std::size_t available() const { return end_ - begin_; }
    // Byte position in the file of begin().
    std::int64_t position() const { return nextRead_ - static_cast<std::int64_t>(end_ - begin_); }
    // True once the file gave no more bytes: nothing lies beyond end().
    bool atEndOfFile() const { return endOfFile_; }
    void consume(const char* upTo) { begin_ = static_cast<std::size_t>(upTo - data_); }
    // Reads on until at least wanted bytes are unread or the file ends, moving the unread
    // bytes to the front first. A read error ends the file there, as its end would.
    void fill(std::size_t wanted);
    // Goes to a byte position, dropping what was buffered.
    void seek(std::int64_t position);
    // The same, but keeps the buffer when the position lies in it, so that a reader that
    // visits the parts of a file in order reads each of them once.
    void seekKeepingBuffer(std::int64_t position);
    // Reads need not go past this position (they still take twice the bytes wanted): a reader
    // that wants a few lines here and there does not copy the rest of its buffer.
    void limitReadAhead(std::int64_t end) { readAheadEnd_ = end; }
    // From now on the bytes come from the source, from its start on, in its chunks: only
    // fill() reads on then, with wanted at most ReadAhead::frontRoom. Nothing may be buffered.
    void takeFrom(ReadAhead& source);

private:
    void fillFromSource(std::size_t wanted);

    int fd_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    char* data_; // buffer_'s bytes, or the source's current chunk
    ReadAhead* source_ = nullptr;
    std::size_t chunkEnd_ = 0; // the end of the source's chunk in data_
    bool chunkLast_ = false;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::int64_t nextRead_ = 0; // file position of buffer_[end_]
    bool endOfFile_ = false;
    std::int64_t readAheadEnd_ = INT64_MAX;
};
