#pragma once

#include <cstdint>
#include <iterator>

// The blocks of 50 body lines of a message, each as its first and last line: the range a
// caller passes to loadBodyLines to read a message block by block. Counted in 64 bits, so
// that a loop over the blocks ends also for a message of 2^31 - 1 lines.
class BodyBlocks {
public:
    struct Block {
        std::int32_t first;
        std::int32_t last; // at most the message's last line
    };

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Block;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Block;

        Iterator(std::int64_t first, std::int64_t lineCount) : first_(first), count_(lineCount) {}
        Block operator*() const;
        Iterator& operator++() {
            first_ += blockLines;
            return *this;
        }
        bool operator==(const Iterator& other) const { return first_ == other.first_; }

    private:
        std::int64_t first_;
        std::int64_t count_;
    };

    static constexpr std::int64_t blockLines = 50;

    explicit BodyBlocks(std::int32_t bodyLineCount)
        : count_(bodyLineCount < 0 ? 0 : bodyLineCount) {}
    Iterator begin() const { return Iterator(0, count_); }
    // The first line of the block after the last one.
    Iterator end() const {
        return Iterator((count_ + blockLines - 1) / blockLines * blockLines, count_);
    }

private:
    std::int64_t count_;
};
