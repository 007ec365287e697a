/*
 * Packs 64 byte compares into one word, p[0] in the lowest bit.
 */
#include "mailbox/line_end_search.h"

std::uint64_t lineFeedBitsPortable(const char* p) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) {
        // Widened first, since shifting an int by 32 or more is undefined.
        bits |= static_cast<std::uint64_t>(p[i] == '\n') << i;
    }
    return bits;
}

void byteBitsPortable(const char* p, char a, char b, std::uint64_t& bitsA, std::uint64_t& bitsB) {
    bitsA = 0;
    bitsB = 0;
    for (int i = 0; i < 64; ++i) {
        bitsA |= static_cast<std::uint64_t>(p[i] == a) << i;
        bitsB |= static_cast<std::uint64_t>(p[i] == b) << i;
    }
}
