/*
 * Builds the masks byte by byte in plain C++; each comparison is widened to 64 bits before its
 * shift, since i reaches 63 and an int would be too narrow.
 */
#include "mailbox/line_end_search.h"

std::uint64_t lineFeedBitsPortable(const char* p) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) {
        bits |= static_cast<std::uint64_t>(p[i] == '\n') << i;
    }
    return bits;
}

void lineFeedAndNulBitsPortable(const char* p, std::uint64_t& lineFeeds, std::uint64_t& nuls) {
    lineFeeds = 0;
    nuls = 0;
    for (int i = 0; i < 64; ++i) {
        lineFeeds |= static_cast<std::uint64_t>(p[i] == '\n') << i;
        nuls |= static_cast<std::uint64_t>(p[i] == '\0') << i;
    }
}
