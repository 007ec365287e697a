#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// Finding line ends many at a time: one vector compare marks every line feed of 64 bytes, so
// that a scan walks the set bits instead of calling memchr once per line. SSE2 where the
// compiler offers it (every x86-64), AVX2 where the processor has it and the caller asks for
// it, a portable loop elsewhere; all give the same bits.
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

// The line feeds and the tabs in one set of bits: tabs are rare, so a scan that must know of
// them tells them apart by their byte, at no cost for the lines without one.
inline std::uint64_t lineFeedOrTabBits(const char* p) {
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i tab = _mm_set1_epi8('\t');
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, tab));
        bits |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(marks)))
                << (16 * i);
    }
    return bits;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define WQ_AVX2_SCAN 1
// The same with 32 bytes at a time, for processors that have AVX2 (nearly all of today's).
__attribute__((target("avx2"))) inline std::uint64_t lineFeedOrTabBitsAvx2(const char* p) {
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    const __m256i tab = _mm256_set1_epi8('\t');
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const auto lowBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_or_si256(_mm256_cmpeq_epi8(low, lineFeed), _mm256_cmpeq_epi8(low, tab))));
    const auto highBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_or_si256(_mm256_cmpeq_epi8(high, lineFeed), _mm256_cmpeq_epi8(high, tab))));
    return lowBits | static_cast<std::uint64_t>(highBits) << 32;
}
#endif

#else

inline std::uint64_t lineFeedBits(const char* p) {
    return lineFeedBitsPortable(p);
}

inline std::uint64_t lineFeedOrTabBits(const char* p) {
    std::uint64_t lineFeeds = 0;
    std::uint64_t tabs = 0;
    byteBitsPortable(p, '\n', '\t', lineFeeds, tabs);
    return lineFeeds | tabs;
}

inline void byteBits(const char* p, char a, char b, std::uint64_t& bitsA, std::uint64_t& bitsB) {
    byteBitsPortable(p, a, b, bitsA, bitsB);
}

#endif

// Bits of the line feeds and, separately, of the NUL bytes.
inline void lineFeedAndNulBits(const char* p, std::uint64_t& lineFeeds, std::uint64_t& nuls) {
    byteBits(p, '\n', '\0', lineFeeds, nuls);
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
