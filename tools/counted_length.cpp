#include "tools/counted_length.h"

#include "mailbox/line_reader.h"

namespace {

constexpr std::int64_t pieceLimit = LineReader::pieceLimit;

} // namespace

std::int64_t countedLongLength(std::string_view line) {
    CountedLine counted;
    counted.add(line);
    return counted.counted();
}

std::int64_t pieceCount(std::string_view line) {
    return static_cast<std::int64_t>(line.size()) / pieceLimit + 1;
}

void CountedLine::add(std::string_view part) {
    if (part.empty())
        return;
    const auto size = static_cast<std::int64_t>(part.size());
    // The last characters of the full pieces that end inside this part.
    for (std::int64_t at = pieceLimit - 1 - length_ % pieceLimit; at < size; at += pieceLimit) {
        if (part[static_cast<std::size_t>(at)] == '\r')
            ++returnEndedPieces_;
    }
    length_ += size;
    last_ = part.back();
}

// Every piece counts its characters and one byte, less one for each that ends in a carriage
// return; the last piece, possibly empty, is what the full ones leave.
std::int64_t CountedLine::counted() const {
    const std::int64_t pieces = length_ / pieceLimit + 1;
    const bool lastEndsInReturn = length_ % pieceLimit != 0 && last_ == '\r';
    return length_ + pieces - returnEndedPieces_ - (lastEndsInReturn ? 1 : 0);
}
