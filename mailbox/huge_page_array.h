#pragma once

#include "mailbox/huge_page_block.h"

#include <cstddef>
#include <memory>
#include <utility>

// A fixed number of default-constructed objects in a HugePageBlock.
template <typename T>
class HugePageArray {
public:
    // Throws std::bad_alloc when there is no memory.
    explicit HugePageArray(std::size_t count) : block_(sizeof(T) * count), count_(count) {
        std::uninitialized_default_construct_n(data(), count_);
    }
    ~HugePageArray() { std::destroy_n(data(), count_); }
    HugePageArray(HugePageArray&& other) noexcept
        : block_(std::move(other.block_)), count_(std::exchange(other.count_, 0)) {}
    HugePageArray& operator=(HugePageArray&&) = delete;
    HugePageArray(const HugePageArray&) = delete;
    HugePageArray& operator=(const HugePageArray&) = delete;

    T* data() const { return static_cast<T*>(block_.data()); }
    std::size_t size() const { return count_; }
    // Bytes mapped outside the heap.
    std::size_t mappedBytes() const { return block_.mapped() ? block_.size() : 0; }

private:
    HugePageBlock block_;
    std::size_t count_;
};
