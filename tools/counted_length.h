#pragma once

#include "mailbox/line_reader.h"

#include <cstdint>
#include <string_view>

// What the mailbox reader counts of a body's "Content-Length: " for one line followed by a line
// feed (line without its line feed): the line is read in pieces of at most 510 characters,
// and each piece counts its characters without a final carriage return, plus one byte for a
// line end. A line feed right after a full piece gives one more, empty piece, which counts 1.
// So a line of fewer than 510 characters counts as many bytes as it takes with its line feed
// (carriage return or not); a longer one without carriage returns counts one byte more for
// every piece after its first.
std::int64_t countedLongLength(std::string_view line);

// Inline: an import counts every line of a mailbox.
inline std::int64_t countedLength(std::string_view line) {
    if (line.size() >= LineReader::pieceLimit)
        return countedLongLength(line);
    const bool endsInReturn = !line.empty() && line.back() == '\r';
    return static_cast<std::int64_t>(line.size()) + (endsInReturn ? 0 : 1);
}

// The number of pieces the reader delivers for the same line.
std::int64_t pieceCount(std::string_view line);

// The same count for a line that comes in parts, as a line larger than any buffer does: the
// parts in order, then counted() is countedLength of the whole.
class CountedLine {
public:
    void add(std::string_view part);
    std::int64_t counted() const;
    // Characters so far.
    std::int64_t length() const { return length_; }
    // The last character so far; 0 when there is none.
    char last() const { return last_; }

private:
    std::int64_t length_ = 0;
    // Full pieces whose last character is a carriage return: they count no byte for it.
    std::int64_t returnEndedPieces_ = 0;
    char last_ = 0;
};
