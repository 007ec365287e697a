/*
 * Cuts the bytes read from a file descriptor into lines of at most pieceLength characters. next()
 * takes bytes through get() and looks past them with peek(); both rely on fill() to refill the
 * shared buffer.
 */
#include "app/config_line_reader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

ConfigLineReader::ConfigLineReader(int fd) : fd(fd) {}

bool ConfigLineReader::next(Line& line) {
    std::size_t count = 0;
    line[0] = '\0';
    for (;;) {
        const int c = get();
        if (c == endOfInput) {
            line[count] = '\0';
            // A last line without a line end still counts; only an end with nothing gathered gives
            // false.
            return count > 0;
        }
        if (c == '\n')
            break;
        // CR LF ends the line like LF alone, while a lone CR is dropped: "a", CR, "b" gives "ab".
        if (c == '\r') {
            if (peek() == '\n') {
                get();
                break;
            }
            continue;
        }
        line[count++] = static_cast<char>(c);
        // A longer line comes out in pieces. The line end right after a full piece is taken too,
        // or the next call would return an empty line that the file does not have.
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

int ConfigLineReader::peek(std::size_t ahead) {
    if (!fill(ahead + 1))
        return endOfInput;
    return buffer[position + ahead];
}

int ConfigLineReader::get() {
    const int c = peek();
    if (c != endOfInput)
        ++position;
    return c;
}

// Makes at least wanted unread bytes available, unless the input ends first.
bool ConfigLineReader::fill(std::size_t wanted) {
    while (filled - position < wanted) {
        if (exhausted)
            return false;
        // Moves the unread bytes to the front, so that the read below has the rest of the buffer
        // as room.
        if (position > 0) {
            std::memmove(buffer, buffer + position, filled - position);
            filled -= position;
            position = 0;
        }
        const ssize_t got = ::read(fd, buffer + filled, bufferSize - filled);
        if (got < 0 && errno == EINTR)
            continue;
        // A read error ends the file like its end: what was read so far counts.
        if (got <= 0) {
            exhausted = true;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}
