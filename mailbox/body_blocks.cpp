/*
 * Cuts the last block at the message's end: of 120 lines, the block from 100 gives 100 to 119.
 */
#include "mailbox/body_blocks.h"

BodyBlocks::Block BodyBlocks::Iterator::operator*() const {
    std::int64_t last = first_ + blockLines - 1;
    if (last > count_ - 1) {
        last = count_ - 1;
    }
    return Block{static_cast<std::int32_t>(first_), static_cast<std::int32_t>(last)};
}
