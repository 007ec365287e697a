/*
 * Scans a text for positions where a match may begin, 16 at a time with SSE2 and one by one
 * elsewhere. The constructor works out how many bytes a test can need from its position on, and
 * next uses that to keep its wide reads inside the text. The positions left near the end go
 * through mayStartAt, which checks every offset against the end itself.
 */
#include "search/start_filter.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool StartFilter::Place::holds(std::uint8_t byte) const {
    return std::find(bytes, bytes + count, byte) != bytes + count;
}

StartFilter::StartFilter(std::vector<Alternative> alternatives)
    : alternatives_(std::move(alternatives)) {
    for (const Alternative& a : alternatives_) {
        // With a largest offset of 5, reach_ is 6 and a wide step needs 21 bytes: its last load
        // covers p + 5 to p + 20.
        reach_ = std::max<std::size_t>(reach_, a.first.offset + 1u);
        reach_ = std::max<std::size_t>(reach_, a.second.offset + 1u);
    }
}

bool StartFilter::mayStartAt(const char* at, const char* end) const {
    const auto tested = [at, end](const Place& place) {
        // A tested place at or past end rejects the position, since the match would not fit: with
        // 3 bytes left, offset 3 fails.
        return place.count == 0 || (place.offset < end - at &&
                                    place.holds(static_cast<std::uint8_t>(at[place.offset])));
    };
    return std::any_of(alternatives_.begin(), alternatives_.end(),
                       [&](const Alternative& a) { return tested(a.first) && tested(a.second); });
}

#if defined(__SSE2__)

namespace {

// Bit i for each of the 16 positions from p at whose place stands one of the place's bytes.
__m128i placeHits(const char* p, const StartFilter::Place& place) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + place.offset));
    // bytes[0] is compared whatever count says, so a first place must hold at least one byte;
    // alternativeBits skips an untested second place.
    __m128i hits = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(place.bytes[0])));
    for (std::uint8_t i = 1; i < place.count; ++i) {
        hits = _mm_or_si128(
            hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(place.bytes[i]))));
    }
    return hits;
}

std::uint32_t alternativeBits(const char* p, const StartFilter::Alternative& a) {
    __m128i hits = placeHits(p, a.first);
    if (a.second.count > 0) {
        hits = _mm_and_si128(hits, placeHits(p, a.second));
    }
    return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
}

} // namespace

const char* StartFilter::next(const char* from, const char* end) const {
    const char* p = from;
    // Whole steps only while every byte they read lies before end.
    while (end - p >= static_cast<std::ptrdiff_t>(16 + reach_ - 1)) {
        std::uint32_t bits = 0;
        for (const Alternative& a : alternatives_) {
            bits |= alternativeBits(p, a);
        }
        if (bits != 0) {
            // Bit 0 stands for p, so the lowest set bit is the earliest candidate of all
            // alternatives: bits 1000 in binary give p + 3.
            return p + std::countr_zero(bits);
        }
        p += 16;
    }
    for (; p < end; ++p) {
        if (mayStartAt(p, end)) {
            return p;
        }
    }
    return end;
}

#else

const char* StartFilter::next(const char* from, const char* end) const {
    for (const char* p = from; p < end; ++p) {
        if (mayStartAt(p, end)) {
            return p;
        }
    }
    return end;
}

#endif
