/*
 * Packs lines into one text and records where each ends.
 */
#include "mailbox/header_lines.h"

#include <new>

void HeaderLines::append(std::string_view line) {
    // Counts the new end position too, before anything is stored; the limit also keeps every
    // position within 32 bits.
    std::size_t bytes = text_.size() + line.size() + (ends_.size() + 1) * sizeof(std::uint32_t);
    if (bytes > byteLimit) {
        throw std::bad_alloc();
    }
    text_.append(line);
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

void HeaderLines::shrinkToFit() {
    text_.shrink_to_fit();
    ends_.shrink_to_fit();
}
