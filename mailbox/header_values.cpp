/*
 * Keeps the texts in fixed slots and records in bit masks which of them count, so a slot's content
 * means nothing while its bit is clear. The setters set the bits, decodeWords() puts decoded texts
 * beside the originals, and clear() must come before the next message.
 */
#include "mailbox/header_values.h"

std::optional<std::string_view> HeaderValues::text(HeaderText which) const {
    if (!has(which)) {
        return std::nullopt;
    }
    return std::string_view(texts_[static_cast<std::size_t>(which)]);
}

std::optional<std::string_view> HeaderValues::decoded(HeaderText which) const {
    if ((decodedPresent_ & bit(which)) == 0) {
        return std::nullopt;
    }
    return std::string_view(decoded_[static_cast<std::size_t>(which)]);
}

void HeaderValues::decodeWords(HeaderDecoder decoder) {
    if (decoder == nullptr) {
        return;
    }
    for (HeaderText which : {HeaderText::sender, HeaderText::from, HeaderText::subject}) {
        const std::size_t i = static_cast<std::size_t>(which);
        // Most values hold no encoded word: they cost one search.
        if (has(which) && texts_[i].find("=?") != std::string::npos &&
            decoder(texts_[i], decoded_[i])) {
            // Set only when the decoder returns true; after a false the slot may hold leftovers,
            // and decoded() stays absent.
            decodedPresent_ |= bit(which);
        }
    }
}

void HeaderValues::setText(HeaderText which, std::string_view value) {
    texts_[static_cast<std::size_t>(which)].assign(value);
    present_ |= bit(which);
}

void HeaderValues::setFieldText(HeaderText which, std::string_view value) {
    setText(which, value);
    takenByField_ |= bit(which);
}

void HeaderValues::clear() {
    // The strings are left as they are: with the masks at 0, text() and decoded() return none of
    // them.
    present_ = 0;
    decodedPresent_ = 0;
    takenByField_ = 0;
    mime_ = false;
    date_ = MessageDate();
    urgent_ = false;
    expired_ = false;
    replyToLine_ = false;
    senderLine_ = false;
}
