#pragma once

#include "mailbox/body_line.h"
#include "mailbox/header_lines.h"
#include "mailbox/header_values.h"
#include "mailbox/message_date.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class MessageArena;

// One message of an opened mailbox: where it lies in the file, the few header values the
// program shows and orders by, and the lines loaded on demand. A mailbox keeps one record per
// message, so the record is packed into 64 bytes: its texts and block positions lie in the
// collection's arena, counts and flags share words, and block positions are kept relative to
// the message's start where they fit in 32 bits. Absent texts (the header line was not there)
// are not the same as empty ones.
class MessageInfo {
public:
    static constexpr std::int32_t blockLines = 50;

    MessageInfo() = default;
    MessageInfo(const MessageInfo&) = delete;
    MessageInfo& operator=(const MessageInfo&) = delete;
    MessageInfo(MessageInfo&&) = default;
    MessageInfo& operator=(MessageInfo&&) = default;

    // Byte position of the message's first header line.
    std::int64_t headerOffset() const { return headerOffset_; }
    std::int32_t headerLineCount() const { return headerLineCount_; }
    std::int32_t bodyLineCount() const { return bodyLineCount_; }
    // The width of the widest body line, a trailing carriage return not counted: each tab to
    // its stop (tabbedWidth), every other byte one column.
    std::int32_t bodyWidth() const { return bodyWidth_; }
    // Block j holds body lines 50 * j to 50 * j + 49; there is at least one block.
    std::int32_t blockCount() const { return (bodyLineCount_ - 1) / blockLines + 1; }
    // Byte position of body line 50 * block; block below blockCount().
    std::int64_t blockOffset(std::int32_t block) const;

    // A header value as it stands in the file (for the sender and Reply-To its bare address,
    // for the subject without its reply prefix): what replies and the raw dump use.
    std::optional<std::string_view> text(HeaderText which) const;
    // The value as the views show and order it: with its encoded words decoded when the scan
    // decoded any (From, Subject, Sender), else as it stands.
    std::optional<std::string_view> shownText(HeaderText which) const;
    bool decoded(HeaderText which) const { return (decodedTexts_ & textBit(which)) != 0; }
    std::optional<std::string_view> shownSender() const { return shownText(HeaderText::sender); }
    std::optional<std::string_view> shownFrom() const { return shownText(HeaderText::from); }
    std::optional<std::string_view> shownSubject() const { return shownText(HeaderText::subject); }
    // Bare e-mail address of the "Sender:" line.
    std::optional<std::string_view> sender() const { return text(HeaderText::sender); }
    // The "From:" line's value as written.
    std::optional<std::string_view> from() const { return text(HeaderText::from); }
    // Bare e-mail address of the "Reply-To:" line.
    std::optional<std::string_view> replyTo() const { return text(HeaderText::replyTo); }
    // The "Subject:" line's value without one reply prefix.
    std::optional<std::string_view> subject() const { return text(HeaderText::subject); }
    // The "Date: " line's value as written.
    std::optional<std::string_view> dateText() const { return text(HeaderText::dateText); }
    const MessageDate& date() const { return date_; }
    // The texts that order the messages, as they are shown (shownText), absent ones as empty:
    // the sender, the subject and from lie one after another from start, so that a sort can
    // keep their place instead of coming back to the record.
    struct OrderTexts {
        const char* start;
        std::uint16_t senderLength;
        std::uint16_t subjectLength;
        std::uint16_t fromLength;
    };
    OrderTexts orderTexts() const;
    bool urgent() const { return (flags_ & urgentFlag) != 0; }
    bool expired() const { return (flags_ & expiredFlag) != 0; }
    // The header has a MIME-Version:, Content-Type: or Content-Transfer-Encoding: field: the
    // message is shown as its decoded text.
    bool mime() const { return (flags_ & mimeFlag) != 0; }
    // Whether the header had a "Reply-To:" or a "Sender:" line, whatever address it gave.
    bool hasReplyToLine() const { return (flags_ & replyToLineFlag) != 0; }
    bool hasSenderLine() const { return (flags_ & senderLineFlag) != 0; }

    // Item k is body line firstLoadedLine() + k; null when nothing is loaded or a load ran
    // out of memory.
    const std::vector<BodyLine>* loadedBodyLines() const {
        return loaded_ ? loaded_->body.get() : nullptr;
    }
    // The number of the body line held first in loadedBodyLines().
    std::int32_t firstLoadedLine() const { return loaded_ ? loaded_->firstLine : 0; }
    // Item i is header line i; may hold fewer than headerLineCount() lines. Null when not
    // loaded or a load ran out of memory.
    const HeaderLines* loadedHeaderLines() const {
        return loaded_ ? loaded_->header.get() : nullptr;
    }
    void releaseBodyLines();
    void releaseHeaderLines();

    // Filled in by the scan, once.
    void setHeader(std::int64_t headerOffset, std::int32_t headerLineCount);
    // positions holds blockCount() entries for the given body line count. May throw
    // std::bad_alloc, leaving the body as it was.
    void setBody(std::int32_t bodyLineCount, std::int32_t bodyWidth, const std::int64_t* positions,
                 MessageArena& arena);
    // Copies the texts, and the decoded ones beside them, into the arena. May throw
    // std::bad_alloc, leaving the values as they were.
    void setHeaderValues(const HeaderValues& values, MessageArena& arena);

private:
    friend class TMessagesCollection;

    struct LoadedLines {
        std::unique_ptr<std::vector<BodyLine>> body;
        std::unique_ptr<HeaderLines> header;
        std::int32_t firstLine = 0;
    };

    static constexpr std::uint16_t absentText = 0xFFFF;
    static constexpr std::uint8_t urgentFlag = 1;
    static constexpr std::uint8_t expiredFlag = 2;
    // Block positions are 64-bit file positions instead of 32-bit ones relative to the start.
    static constexpr std::uint8_t wideBlocksFlag = 4;
    static constexpr std::uint8_t mimeFlag = 8;
    static constexpr std::uint8_t replyToLineFlag = 32;
    static constexpr std::uint8_t senderLineFlag = 64;

    static constexpr std::uint8_t textBit(HeaderText which) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(which));
    }
    // The start of slot i in texts_, and of the file's values that follow the slots.
    std::size_t slotStart(std::size_t index) const;

    LoadedLines& loaded();
    void dropLoadedWhenEmpty();

    std::int64_t headerOffset_ = 0;
    // The present texts one after another, in the order of HeaderText, each as it is shown;
    // then, for each decoded one in that order, its length in two bytes and the value as it
    // stands in the file.
    const char* texts_ = nullptr;
    // blockCount() positions when there is more than one block or they are wide; else null
    // and the one block's position is firstBlock_.
    const void* blocks_ = nullptr;
    std::unique_ptr<LoadedLines> loaded_;
    std::int32_t headerLineCount_ = 0;
    std::int32_t bodyLineCount_ = 0;
    std::uint32_t firstBlock_ = 0; // relative to headerOffset_
    std::uint16_t textLengths_[headerTextCount] = {absentText, absentText, absentText, absentText,
                                                   absentText};
    std::uint16_t bodyWidth_ = 0;
    MessageDate date_;
    std::uint8_t flags_ = 0;
    // One bit a text, by HeaderText: its slot holds the decoded text, and the one from the file
    // follows the five slots.
    std::uint8_t decodedTexts_ = 0;
};
