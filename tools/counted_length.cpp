/*
 * Handles lines that fill at least one piece, and gives the piece count that belongs to such a
 * length.
 */
#include "tools/counted_length.h"

#include "mailbox/line_reader.h"

namespace {

constexpr std::size_t pieceLimit = LineReader::pieceLimit;

std::int64_t pieceLength(std::string_view piece) {
    const bool endsInReturn = !piece.empty() && piece.back() == '\r';
    return static_cast<std::int64_t>(piece.size()) + (endsInReturn ? 0 : 1);
}

} // namespace

std::int64_t countedLongLength(std::string_view line) {
    std::int64_t total = 0;
    // A line of exactly 1020 characters without carriage returns adds 511 twice and leaves an
    // empty piece that counts 1: 1023.
    while (line.size() >= pieceLimit) {
        total += pieceLength(line.substr(0, pieceLimit));
        line.remove_prefix(pieceLimit);
    }
    // What is left, possibly nothing: the piece that the line feed ends.
    return total + pieceLength(line);
}

std::int64_t pieceCount(std::string_view line) {
    return static_cast<std::int64_t>(line.size() / pieceLimit) + 1;
}
