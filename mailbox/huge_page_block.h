#pragma once

#include <cstddef>
#include <memory>

// Memory for a large array, on the system's huge pages where it can have them: touching such a
// block for the first time faults once every 2 MiB instead of once every 4 KiB, and a sort that
// jumps about in it misses the address cache less. A block of at least hugePageSize bytes is
// mapped on its own, aligned to the huge page size and reserving just its size; a smaller
// one, or one that cannot be mapped, comes from the heap like any other allocation. The bytes
// are not set.
class HugePageBlock {
public:
    static constexpr std::size_t hugePageSize = std::size_t{2} << 20;

    HugePageBlock() = default;
    // Throws std::bad_alloc when there is no memory, after the new-handler had its chance.
    explicit HugePageBlock(std::size_t size);
    ~HugePageBlock();
    HugePageBlock(HugePageBlock&& other) noexcept;
    HugePageBlock& operator=(HugePageBlock&& other) noexcept;
    HugePageBlock(const HugePageBlock&) = delete;
    HugePageBlock& operator=(const HugePageBlock&) = delete;

    // Aligned for every fundamental type.
    void* data() const { return mapped_ != nullptr ? mapped_ : heap_.get(); }
    std::size_t size() const { return size_; }
    // True when the block lies outside the heap, on pages of its own.
    bool mapped() const { return mapped_ != nullptr; }

private:
    void release();

    void* mapped_ = nullptr;
    std::unique_ptr<std::byte[]> heap_;
    std::size_t size_ = 0;
};
