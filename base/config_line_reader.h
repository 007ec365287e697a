#pragma once

#include <cstddef>

// Takes a configuration file apart into lines of at most 255 characters. LF and CR LF both
// end a line and are not part of it; a CR anywhere else is dropped, so no CR ever reaches a
// value. A longer line comes in pieces of 255 characters, each a line of its own; the line
// end right after a full piece is consumed with that piece (so a line of exactly 255
// characters gives one piece, not an extra empty one).
class ConfigLineReader {
public:
    static constexpr std::size_t pieceLength = 255;
    using Line = char[pieceLength + 1];

    // Reads from fd, which stays open and owned by the caller.
    explicit ConfigLineReader(int fd);

    // The next line in line, zero-terminated (a NUL byte in the file is kept and so ends the
    // text early). False, with line empty, once the end of the file or a read error comes
    // before any character; a last line without line end is still delivered.
    bool next(Line& line);

private:
    static constexpr int endOfInput = -1;
    static constexpr std::size_t bufferSize = 4096;

    int peek();
    int get();
    bool fill();
    void skipLineEndAfterPiece();

    int fd;
    unsigned char buffer[bufferSize];
    std::size_t position = 0;
    std::size_t filled = 0;
    bool exhausted = false;
};
