#include "mailbox/header_values.h"

std::optional<std::string_view> HeaderValues::text(HeaderText which) const {
    if (!has(which)) {
        return std::nullopt;
    }
    return std::string_view(texts_[static_cast<std::size_t>(which)]);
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
    present_ = 0;
    takenByField_ = 0;
    mime_ = false;
    date_ = MessageDate();
    urgent_ = false;
    expired_ = false;
    replyToLine_ = false;
    senderLine_ = false;
}
