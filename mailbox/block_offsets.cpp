#include "mailbox/block_offsets.h"

#include <algorithm>

void BlockOffsets::assign(const std::int64_t* first, std::size_t count) {
    // Made before the old array goes, so that a failed allocation leaves it as it was.
    auto positions = std::make_unique_for_overwrite<std::int64_t[]>(count);
    std::copy(first, first + count, positions.get());
    positions_ = std::move(positions);
    count_ = static_cast<std::uint32_t>(count);
}
