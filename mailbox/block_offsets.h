#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The byte positions of a message's blocks of 50 body lines: an owned array and its length,
// 16 bytes in the record instead of a vector's 24, since every message keeps one.
class BlockOffsets {
public:
    BlockOffsets() = default;

    // Replaces the positions with a copy of first to first + count.
    void assign(const std::int64_t* first, std::size_t count);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const std::int64_t* data() const { return positions_.get(); }
    // index below size().
    std::int64_t operator[](std::size_t index) const { return positions_[index]; }

private:
    std::unique_ptr<std::int64_t[]> positions_;
    std::uint32_t count_ = 0;
};
