#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Where in a long text a match may begin, many bytes at a time: a byte that the pattern's
// first unit can begin with, and (for a pattern of two units or more) a byte at a fixed
// distance after it that the next unit, or the pattern's last byte, can begin with. Each
// alternative is one such pair. It gives every position where a match begins, and some where
// none does; the caller checks those. SSE2 where the compiler offers it (every x86-64), a
// portable loop elsewhere.
class StartFilter {
public:
    static constexpr std::size_t maxSeconds = 4;

    struct Alternative {
        std::uint8_t first = 0;
        std::uint8_t offset = 0; // of the second byte; 0 when there is no second test
        std::uint8_t secondCount = 0;
        std::uint8_t seconds[maxSeconds] = {};
    };

    StartFilter() = default;
    explicit StartFilter(std::vector<Alternative> alternatives);

    // The first position in [from, end) where a match may begin, or end.
    const char* next(const char* from, const char* end) const;
    // The same test for the one position at, before end.
    bool mayStartAt(const char* at, const char* end) const;

    const std::vector<Alternative>& alternatives() const { return alternatives_; }

private:
    std::vector<Alternative> alternatives_;
    std::size_t reach_ = 1; // bytes a vector step reads past its 16: the largest offset + 1
};
