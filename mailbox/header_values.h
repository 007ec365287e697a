#pragma once

#include "mailbox/header_decoder.h"
#include "mailbox/message_date.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The header texts a message record keeps, in the order the record stores them: the three
// that order the messages first.
enum class HeaderText : std::uint8_t { sender, subject, from, replyTo, dateText };
inline constexpr std::size_t headerTextCount = 5;

// The values that the header fields of one message give, gathered line by line while the
// header is read. Reused from message to message, so that its texts keep their room. Absent
// texts (the header line was not there) are not the same as empty ones.
class HeaderValues {
public:
    // The value as it stands in the file.
    std::optional<std::string_view> text(HeaderText which) const;
    // The value with its encoded words decoded (decodeWords), when it held any; else absent.
    std::optional<std::string_view> decoded(HeaderText which) const;
    bool has(HeaderText which) const { return (present_ & bit(which)) != 0; }
    void setText(HeaderText which, std::string_view value);

    // A new header field begins: what the field before it took is its own from now on.
    void startField() { takenByField_ = 0; }
    // Sets a text that the current field takes; its continuations may take it again.
    void setFieldText(HeaderText which, std::string_view value);
    // Whether the current field may set the text: it is absent, or this field took it.
    bool mayTake(HeaderText which) const { return !has(which) || (takenByField_ & bit(which)); }

    std::optional<std::string_view> sender() const { return text(HeaderText::sender); }
    std::optional<std::string_view> from() const { return text(HeaderText::from); }
    std::optional<std::string_view> replyTo() const { return text(HeaderText::replyTo); }
    std::optional<std::string_view> subject() const { return text(HeaderText::subject); }
    std::optional<std::string_view> dateText() const { return text(HeaderText::dateText); }

    const MessageDate& date() const { return date_; }
    void setDate(const MessageDate& date) { date_ = date; }
    bool urgent() const { return urgent_; }
    void markUrgent() { urgent_ = true; }
    bool expired() const { return expired_; }
    void markExpired() { expired_ = true; }
    // The header has a MIME-Version:, Content-Type: or Content-Transfer-Encoding: field.
    bool mime() const { return mime_; }
    void markMime() { mime_ = true; }
    // The header had these lines, whether or not they gave an address.
    bool hasReplyToLine() const { return replyToLine_; }
    void markReplyToLine() { replyToLine_ = true; }
    bool hasSenderLine() const { return senderLine_; }
    void markSenderLine() { senderLine_ = true; }

    // Decodes the From, Subject and Sender values that hold "=?" (a null decoder does nothing),
    // once the header is complete.
    void decodeWords(HeaderDecoder decoder);

    // Every text absent, every flag clear, the date all zero.
    void clear();

private:
    static std::uint8_t bit(HeaderText which) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(which));
    }

    std::string texts_[headerTextCount];
    std::string decoded_[headerTextCount];
    std::uint8_t present_ = 0;
    std::uint8_t decodedPresent_ = 0;
    std::uint8_t takenByField_ = 0;
    MessageDate date_;
    bool urgent_ = false;
    bool expired_ = false;
    bool mime_ = false;
    bool replyToLine_ = false;
    bool senderLine_ = false;
};
