/*
 * Builds lines byte by byte from a buffered descriptor: next takes bytes through get and peek, and
 * both rely on fill to read the next block when the buffer is used up.
 */
#include "base/config_line_reader.h"

#include <cerrno>
#include <unistd.h>

ConfigLineReader::ConfigLineReader(int fd) : fd(fd) {}

bool ConfigLineReader::next(Line& line) {
    std::size_t count = 0;
    line[0] = '\0';
    for (;;) {
        const int c = get();
        if (c == endOfInput) {
            line[count] = '\0';
            // An unfinished last line counts; the following call then returns false.
            return count > 0;
        }
        if (c == '\n')
            break;
        if (c == '\r') {
            if (peek() == '\n') {
                get();
                break;
            }
            continue;
        }
        line[count++] = static_cast<char>(c);
        // A line of 300 characters gives pieces of 255 and 45.
        if (count == pieceLength) {
            skipLineEndAfterPiece();
            break;
        }
    }
    line[count] = '\0';
    return true;
}

void ConfigLineReader::skipLineEndAfterPiece() {
    while (peek() == '\r')
        get();
    if (peek() == '\n')
        get();
}

int ConfigLineReader::peek() {
    if (!fill())
        return endOfInput;
    // The buffer is unsigned, so byte 0xFF gives 255 and is not mistaken for endOfInput.
    return buffer[position];
}

int ConfigLineReader::get() {
    const int c = peek();
    if (c != endOfInput)
        ++position;
    return c;
}

// Makes an unread byte available, unless the input ends first.
bool ConfigLineReader::fill() {
    while (position == filled) {
        if (exhausted)
            return false;
        position = 0;
        filled = 0;
        const ssize_t got = ::read(fd, buffer, bufferSize);
        if (got < 0 && errno == EINTR)
            continue;
        // A read error ends the file like its end: what was read so far counts.
        if (got <= 0) {
            // Remembered, so later calls don't read again.
            exhausted = true;
            return false;
        }
        filled = static_cast<std::size_t>(got);
    }
    return true;
}
