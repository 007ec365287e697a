#include "mailbox/message_list.h"

void MessageList::append(MessageInfo&& record) {
    auto position = static_cast<std::uint32_t>(count_);
    if ((position & (chunkSize - 1)) == 0 && chunks_.size() == (position >> chunkShift)) {
        if (chunks_.size() == chunks_.capacity()) {
            chunks_.reserve(chunks_.empty() ? 16 : 2 * chunks_.size());
        }
        chunks_.push_back(std::make_unique<MessageInfo[]>(chunkSize));
    }
    stored(position) = std::move(record);
    ++count_;
}

std::size_t MessageList::recordBytes() const {
    return chunks_.size() * chunkSize * sizeof(MessageInfo) +
           order_.capacity() * sizeof(std::uint32_t);
}

void MessageList::addArenas(unsigned count) {
    helperArenas_.reserve(count);
    while (helperArenas_.size() < count) {
        helperArenas_.emplace_back();
    }
}

void MessageList::truncate(std::int32_t count) {
    for (std::int32_t i = count; i < count_; ++i) {
        stored(static_cast<std::uint32_t>(i)) = MessageInfo();
    }
    if (count < count_) {
        count_ = count;
        std::erase_if(order_, [count](std::uint32_t position) {
            return position >= static_cast<std::uint32_t>(count);
        });
    }
}

std::size_t MessageList::arenaBytes() const {
    std::size_t bytes = arena_.bytesHeld();
    for (const MessageArena& arena : helperArenas_) {
        bytes += arena.bytesHeld();
    }
    return bytes;
}
