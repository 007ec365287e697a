#pragma once

#include <cstdint>

// The order in which Find visits a mailbox of `count` messages from message `current`: the
// message after it first, round to the one before it, and the current message last, so that a
// sole match is found wherever it is. A message's distance is its place in that visit, from 1
// (the next one) to count (the current one).
class SearchOrder {
public:
    SearchOrder(std::int32_t count, std::int32_t current) : count_(count), current_(current) {}

    std::int32_t count() const { return count_; }
    std::int64_t distance(std::int32_t index) const {
        const std::int64_t after = static_cast<std::int64_t>(index) - current_ - 1;
        return (after % count_ + count_) % count_ + 1;
    }
    std::int32_t indexAt(std::int64_t distance) const {
        return static_cast<std::int32_t>((current_ + distance) % count_);
    }

private:
    std::int32_t count_;
    std::int32_t current_;
};
