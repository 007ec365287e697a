#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Where in a long text a match may begin, many bytes at a time. Each alternative names one or
// two places of a match, a byte offset from its start and the bytes that can stand there; a
// position is a candidate when some alternative finds one of its bytes at each of its places.
// It gives every position where a match begins, and some where none does; the caller checks
// those. SSE2 where the compiler offers it (every x86-64), a portable loop elsewhere.
class StartFilter {
public:
    static constexpr std::size_t maxBytes = 4;

    struct Place {
        std::uint8_t offset = 0;
        std::uint8_t count = 0; // 0: the place is not tested
        std::uint8_t bytes[maxBytes] = {};

        bool holds(std::uint8_t byte) const;
    };
    struct Alternative {
        Place first;
        Place second;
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
    std::size_t reach_ = 1; // bytes a step reads past its position: the largest offset + 1
};
