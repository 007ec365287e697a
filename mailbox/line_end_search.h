#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Finding line ends many at a time: one vector compare marks every line feed of 64 bytes, so
// that a scan walks the set bits instead of calling memchr once per line. SSE2 where the
// compiler offers it (every x86-64), a portable loop elsewhere; both give the same bits.
//
// Each function reads exactly the 64 bytes from p, which must all be readable; bit i stands
// for p[i]. Inline: the scan calls them for every 64 bytes of the file.

std::uint64_t lineFeedBitsPortable(const char* p);
// Bits of the bytes equal to a and, separately, of those equal to b.
void byteBitsPortable(const char* p, char a, char b, std::uint64_t& bitsA, std::uint64_t& bitsB);

#if defined(__SSE2__)

inline std::uint64_t equalBits(const char* p, __m128i wanted) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        bits |= static_cast<std::uint64_t>(mask) << (16 * i);
    }
    return bits;
}

inline std::uint64_t lineFeedBits(const char* p) {
    return equalBits(p, _mm_set1_epi8('\n'));
}

// Each 16 bytes loaded once for both compares.
inline void byteBits(const char* p, char a, char b, std::uint64_t& bitsA, std::uint64_t& bitsB) {
    const __m128i wantedA = _mm_set1_epi8(a);
    const __m128i wantedB = _mm_set1_epi8(b);
    bitsA = 0;
    bitsB = 0;
    for (int i = 0; i < 4; ++i) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        auto maskA = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wantedA)));
        auto maskB = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wantedB)));
        bitsA |= static_cast<std::uint64_t>(maskA) << (16 * i);
        bitsB |= static_cast<std::uint64_t>(maskB) << (16 * i);
    }
}

#else

inline std::uint64_t lineFeedBits(const char* p) {
    return lineFeedBitsPortable(p);
}

inline void byteBits(const char* p, char a, char b, std::uint64_t& bitsA, std::uint64_t& bitsB) {
    byteBitsPortable(p, a, b, bitsA, bitsB);
}

#endif

// Bits of the line feeds and, separately, of the NUL bytes.
inline void lineFeedAndNulBits(const char* p, std::uint64_t& lineFeeds, std::uint64_t& nuls) {
    byteBits(p, '\n', '\0', lineFeeds, nuls);
}

// Bits of the line feeds and, separately, of the tabs.
inline void lineFeedAndTabBits(const char* p, std::uint64_t& lineFeeds, std::uint64_t& tabs) {
    byteBits(p, '\n', '\t', lineFeeds, tabs);
}

// Bits for the first count bytes only (count up to 64).
inline std::uint64_t lowBits(std::size_t count) {
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// The position of the first NUL among the count bytes from p, or count. Reads whole groups of
// 64 bytes, so up to 63 bytes past the count must be readable.
inline std::size_t firstNulInGroups(const char* p, std::size_t count) {
    for (std::size_t at = 0; at < count; at += 64) {
        std::uint64_t lineFeeds = 0;
        std::uint64_t nuls = 0;
        lineFeedAndNulBits(p + at, lineFeeds, nuls);
        nuls &= lowBits(count - at);
        if (nuls != 0) {
            return at + static_cast<std::size_t>(std::countr_zero(nuls));
        }
    }
    return count;
}
