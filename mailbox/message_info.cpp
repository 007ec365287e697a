#include "mailbox/message_info.h"

#include "mailbox/message_arena.h"

#include <cstring>
#include <limits>

namespace {

bool fitsRelative(std::int64_t position, std::int64_t start) {
    return position >= start && position - start <= std::numeric_limits<std::uint32_t>::max();
}

} // namespace

std::int64_t MessageInfo::blockOffset(std::int32_t block) const {
    if (flags_ & wideBlocksFlag) {
        return static_cast<const std::int64_t*>(blocks_)[block];
    }
    if (blocks_ == nullptr) {
        return headerOffset_ + firstBlock_;
    }
    return headerOffset_ + static_cast<const std::uint32_t*>(blocks_)[block];
}

std::optional<std::string_view> MessageInfo::text(HeaderText which) const {
    auto index = static_cast<std::size_t>(which);
    if (textLengths_[index] == absentText) {
        return std::nullopt;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start += textLengths_[i] == absentText ? 0 : textLengths_[i];
    }
    return std::string_view(texts_ == nullptr ? "" : texts_ + start, textLengths_[index]);
}

void MessageInfo::releaseBodyLines() {
    if (loaded_) {
        loaded_->body.reset();
        loaded_->firstLine = 0;
        dropLoadedWhenEmpty();
    }
}

void MessageInfo::releaseHeaderLines() {
    if (loaded_) {
        loaded_->header.reset();
        dropLoadedWhenEmpty();
    }
}

MessageInfo::LoadedLines& MessageInfo::loaded() {
    if (!loaded_) {
        loaded_ = std::make_unique<LoadedLines>();
    }
    return *loaded_;
}

void MessageInfo::dropLoadedWhenEmpty() {
    if (!loaded_->body && !loaded_->header) {
        loaded_.reset();
    }
}

void MessageInfo::setHeader(std::int64_t headerOffset, std::int32_t headerLineCount) {
    headerOffset_ = headerOffset;
    headerLineCount_ = headerLineCount;
}

void MessageInfo::setBody(std::int32_t bodyLineCount, std::int32_t bodyWidth,
                          const std::int64_t* positions, MessageArena& arena) {
    std::int32_t count = (bodyLineCount - 1) / blockLines + 1;
    bool narrow = true;
    for (std::int32_t j = 0; j < count && narrow; ++j) {
        narrow = fitsRelative(positions[j], headerOffset_);
    }
    const void* blocks = nullptr;
    std::uint32_t firstBlock = 0;
    std::uint8_t wide = 0;
    if (narrow && count == 1) {
        firstBlock = static_cast<std::uint32_t>(positions[0] - headerOffset_);
    } else if (narrow) {
        auto* relative = reinterpret_cast<std::uint32_t*>(arena.allocate(
            sizeof(std::uint32_t) * static_cast<std::size_t>(count), alignof(std::uint32_t)));
        for (std::int32_t j = 0; j < count; ++j) {
            relative[j] = static_cast<std::uint32_t>(positions[j] - headerOffset_);
        }
        blocks = relative;
    } else {
        auto* absolute = reinterpret_cast<std::int64_t*>(arena.allocate(
            sizeof(std::int64_t) * static_cast<std::size_t>(count), alignof(std::int64_t)));
        std::memcpy(absolute, positions, sizeof(std::int64_t) * static_cast<std::size_t>(count));
        blocks = absolute;
        wide = wideBlocksFlag;
    }
    bodyLineCount_ = bodyLineCount;
    // A piece holds at most 510 characters, so the width always fits.
    bodyWidth_ =
        static_cast<std::uint16_t>(bodyWidth < 0 ? 0 : (bodyWidth > 0xFFFF ? 0xFFFF : bodyWidth));
    blocks_ = blocks;
    firstBlock_ = firstBlock;
    flags_ = static_cast<std::uint8_t>((flags_ & ~wideBlocksFlag) | wide);
}

void MessageInfo::setHeaderValues(const HeaderValues& values, MessageArena& arena) {
    std::uint16_t lengths[headerTextCount];
    std::size_t total = 0;
    for (std::size_t i = 0; i < headerTextCount; ++i) {
        std::optional<std::string_view> text = values.text(static_cast<HeaderText>(i));
        // A header text holds at most 2,559 characters; longer ones cannot come from a scan.
        std::size_t length =
            !text ? 0 : (text->size() < absentText ? text->size() : absentText - 1);
        lengths[i] = text ? static_cast<std::uint16_t>(length) : absentText;
        total += length;
    }
    char* texts = total == 0 ? nullptr : arena.allocate(total);
    char* at = texts;
    for (std::size_t i = 0; i < headerTextCount; ++i) {
        if (lengths[i] != absentText && lengths[i] > 0) {
            std::memcpy(at, values.text(static_cast<HeaderText>(i))->data(), lengths[i]);
            at += lengths[i];
        }
        textLengths_[i] = lengths[i];
    }
    texts_ = texts;
    date_ = values.date();
    flags_ = static_cast<std::uint8_t>(
        (flags_ & wideBlocksFlag) | (values.urgent() ? urgentFlag : 0) |
        (values.expired() ? expiredFlag : 0) | (values.mime() ? mimeFlag : 0) |
        (values.hasReplyToLine() ? replyToLineFlag : 0) |
        (values.hasSenderLine() ? senderLineFlag : 0));
}
static_assert(sizeof(MessageInfo) <= 64, "one record per message: keep it small");
