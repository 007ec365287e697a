/*
 * Fills one message's record and reads it back. setHeader, setBody and setHeaderValues store the
 * results of the scan; data of varying size goes to the arena, while the record keeps pointers,
 * lengths and flags. setHeader has to come before setBody, because narrow block positions are
 * distances from headerOffset_. setBody and setHeaderValues keep each other's bits in flags_, and
 * both allocate before they assign, so a failed allocation leaves the record unchanged. Loaded
 * lines live in a separate object, created on demand and dropped once it holds neither body nor
 * header.
 */
#include "mailbox/message_info.h"

#include "mailbox/message_arena.h"

#include <cstring>
#include <limits>

namespace {

bool fitsRelative(std::int64_t position, std::int64_t start) {
    return position >= start && position - start <= std::numeric_limits<std::uint32_t>::max();
}

} // namespace

// The wide flag is tested first, since blocks_ is set for both kinds of array; a null blocks_
// means one narrow block. With headerOffset_ 1000 and firstBlock_ 200 the result is 1200.
std::int64_t MessageInfo::blockOffset(std::int32_t block) const {
    if (flags_ & wideBlocksFlag) {
        return static_cast<const std::int64_t*>(blocks_)[block];
    }
    if (blocks_ == nullptr) {
        return headerOffset_ + firstBlock_;
    }
    return headerOffset_ + static_cast<const std::uint32_t*>(blocks_)[block];
}

// Slots have no stored offsets, so the lengths before index are added up. With headerTextCount as
// index the result is the end of the last slot.
std::size_t MessageInfo::slotStart(std::size_t index) const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start += textLengths_[i] == absentText ? 0 : textLengths_[i];
    }
    return start;
}

std::optional<std::string_view> MessageInfo::shownText(HeaderText which) const {
    auto index = static_cast<std::size_t>(which);
    if (textLengths_[index] == absentText) {
        return std::nullopt;
    }
    // texts_ is null when no present text has any bytes; the empty literal then avoids adding an
    // offset to a null pointer.
    return std::string_view(texts_ == nullptr ? "" : texts_ + slotStart(index),
                            textLengths_[index]);
}

std::optional<std::string_view> MessageInfo::text(HeaderText which) const {
    if (!decoded(which)) {
        return shownText(which);
    }
    // Decoding is rare: the file's values are found by walking past the ones before.
    const char* at = texts_ + slotStart(headerTextCount);
    // If only the subject, 20 bytes in the file, and from are decoded, from's file value starts 2
    // + 20 + 2 = 24 bytes past the slots.
    for (std::size_t i = 0; i < headerTextCount; ++i) {
        const auto other = static_cast<HeaderText>(i);
        if (!decoded(other)) {
            continue;
        }
        std::uint16_t length = 0;
        // The lengths lie between texts at unaligned addresses, so they are copied out instead of
        // being read through a typed pointer.
        std::memcpy(&length, at, sizeof length);
        at += sizeof length;
        if (other == which) {
            return std::string_view(at, length);
        }
        at += length;
    }
    return std::nullopt;
}

MessageInfo::OrderTexts MessageInfo::orderTexts() const {
    static_assert(static_cast<int>(HeaderText::sender) == 0 &&
                      static_cast<int>(HeaderText::subject) == 1 &&
                      static_cast<int>(HeaderText::from) == 2,
                  "the texts that order the messages are stored first, one after another");
    auto lengthOf = [this](HeaderText which) {
        std::uint16_t length = textLengths_[static_cast<std::size_t>(which)];
        return length == absentText ? std::uint16_t{0} : length;
    };
    // start can be null, but then all three lengths are 0.
    return OrderTexts{texts_, lengthOf(HeaderText::sender), lengthOf(HeaderText::subject),
                      lengthOf(HeaderText::from)};
}

void MessageInfo::releaseBodyLines() {
    if (loaded_) {
        loaded_->body.reset();
        // firstLine describes the body alone and would otherwise keep its old value while header
        // lines hold the object alive.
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
    // 0 and 50 lines give one block, 51 give two; for 0 lines, -1 / 50 rounds to 0.
    std::int32_t count = (bodyLineCount - 1) / blockLines + 1;
    bool narrow = true;
    for (std::int32_t j = 0; j < count && narrow; ++j) {
        narrow = fitsRelative(positions[j], headerOffset_);
    }
    const void* blocks = nullptr;
    std::uint32_t firstBlock = 0;
    std::uint8_t wide = 0;
    // One narrow position fits in the record itself and takes no arena space. A single position
    // that does not fit goes into a wide array of one.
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

namespace {

// A header text holds at most 2,559 characters, its decoded form (with U+FFFD for each byte
// that is no UTF-8) at most three times as many; longer ones cannot come from a scan.
std::uint16_t storedLength(std::string_view text, std::uint16_t absent) {
    // Cuts at 65534, because 65535 marks an absent text.
    return static_cast<std::uint16_t>(text.size() < absent ? text.size() : absent - 1);
}

} // namespace

// Measures first, then copies into a single allocation, so total must count just what the two
// copying loops write. A subject of 12 decoded bytes that has 30 in the file takes 12 + 2 + 30 =
// 44.
void MessageInfo::setHeaderValues(const HeaderValues& values, MessageArena& arena) {
    std::uint16_t lengths[headerTextCount];
    std::string_view shown[headerTextCount];
    std::uint8_t decodedBits = 0;
    std::size_t total = 0;
    for (std::size_t i = 0; i < headerTextCount; ++i) {
        const auto which = static_cast<HeaderText>(i);
        const std::optional<std::string_view> text = values.text(which);
        const std::optional<std::string_view> decodedText = values.decoded(which);
        lengths[i] = absentText;
        if (text) {
            shown[i] = decodedText ? *decodedText : *text;
            lengths[i] = storedLength(shown[i], absentText);
            total += lengths[i];
        }
        if (text && decodedText) {
            decodedBits |= textBit(which);
            total += sizeof(std::uint16_t) + storedLength(*text, absentText);
        }
    }
    char* texts = total == 0 ? nullptr : arena.allocate(total);
    char* at = texts;
    for (std::size_t i = 0; i < headerTextCount; ++i) {
        // Skipping empty texts also keeps memcpy from getting the null pointer that at holds when
        // nothing was allocated.
        if (lengths[i] != absentText && lengths[i] > 0) {
            std::memcpy(at, shown[i].data(), lengths[i]);
            at += lengths[i];
        }
    }
    // text() walks these entries in the same order and layout, so the two loops have to change
    // together.
    for (std::size_t i = 0; i < headerTextCount; ++i) {
        const auto which = static_cast<HeaderText>(i);
        if ((decodedBits & textBit(which)) != 0) {
            const std::string_view raw = *values.text(which);
            const std::uint16_t length = storedLength(raw, absentText);
            std::memcpy(at, &length, sizeof length);
            at += sizeof length;
            std::memcpy(at, raw.data(), length);
            at += length;
        }
    }
    std::memcpy(textLengths_, lengths, sizeof lengths);
    texts_ = texts;
    date_ = values.date();
    flags_ = static_cast<std::uint8_t>(
        (flags_ & wideBlocksFlag) | (values.urgent() ? urgentFlag : 0) |
        (values.expired() ? expiredFlag : 0) | (values.mime() ? mimeFlag : 0) |
        (values.hasReplyToLine() ? replyToLineFlag : 0) |
        (values.hasSenderLine() ? senderLineFlag : 0));
    decodedTexts_ = decodedBits;
}
// With 8-byte pointers the fields fill the 64 bytes exactly, so a further field needs room taken
// from another.
static_assert(sizeof(MessageInfo) <= 64, "one record per message: keep it small");
