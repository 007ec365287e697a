#include "search/start_filter.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

StartFilter::StartFilter(std::vector<Alternative> alternatives)
    : alternatives_(std::move(alternatives)) {
    for (const Alternative& a : alternatives_) {
        reach_ = std::max<std::size_t>(reach_, a.offset + 1u);
    }
}

bool StartFilter::mayStartAt(const char* at, const char* end) const {
    const auto first = static_cast<std::uint8_t>(*at);
    for (const Alternative& a : alternatives_) {
        if (first != a.first) {
            continue;
        }
        if (a.secondCount == 0) {
            return true;
        }
        if (a.offset < end - at) {
            const auto second = static_cast<std::uint8_t>(at[a.offset]);
            if (std::find(a.seconds, a.seconds + a.secondCount, second) !=
                a.seconds + a.secondCount) {
                return true;
            }
        }
    }
    return false;
}

#if defined(__SSE2__)

namespace {

// Bit i for each of the 16 positions from p where the alternative's bytes stand.
std::uint32_t alternativeBits(const char* p, const StartFilter::Alternative& a) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hits = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(a.first)));
    if (a.secondCount > 0) {
        const __m128i later = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + a.offset));
        __m128i seconds = _mm_setzero_si128();
        for (std::uint8_t i = 0; i < a.secondCount; ++i) {
            seconds = _mm_or_si128(
                seconds, _mm_cmpeq_epi8(later, _mm_set1_epi8(static_cast<char>(a.seconds[i]))));
        }
        hits = _mm_and_si128(hits, seconds);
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
