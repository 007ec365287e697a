/*
 * A text counts only while its bit in present_ is set, so clear() can leave old characters in
 * texts_ and text() tests the bit first.
 */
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

void HeaderValues::clear() {
    present_ = 0;
    date_ = MessageDate();
    urgent_ = false;
    expired_ = false;
}
