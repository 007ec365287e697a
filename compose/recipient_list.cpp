/*
 * Turns a typed To text into a list of addresses, all or nothing. A text without a comma is
 * resolved whole; otherwise each piece is trimmed and resolved on its own, and the first bad one
 * empties the list and sets the error. The pieces are views into the caller's text, copied into
 * strings where the lookups need a terminating zero.
 */
#include "compose/recipient_list.h"

#include "base/alias_table.h"
#include "compose/recipient.h"

#include <algorithm>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Gives at least one piece, even for an empty text, and keeps empty ones: "a,,b" gives "a", "" and
// "b". The constructor relies on this when it takes a single piece to mean that there was no
// comma.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t end = text.find(separator);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return pieces;
        text.remove_prefix(end + 1);
    }
}

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && !isBlank(text[pos]))
            ++pos;
        // Blanks at the end of the text leave start at its end, which is no word.
        if (pos > start)
            words.push_back(text.substr(start, pos - start));
    }
    return words;
}

} // namespace

RecipientList::RecipientList(std::string_view toText) {
    const std::vector<std::string_view> pieces = split(toText, ',');
    if (pieces.size() == 1) {
        // One recipient, as before: the whole text, an alias name with its blanks too.
        if (std::optional<std::string> address = resolveRecipient(std::string(toText).c_str()))
            addresses_.push_back(std::move(*address));
        else
            error_ = "Invalid address.";
        return;
    }
    for (std::string_view piece : pieces) {
        piece = trimmed(piece);
        // A comma at the end, or two in a row, leaves nothing to send to.
        if (piece.empty())
            continue;
        if (!addPiece(piece)) {
            // Drops the good addresses before the bad piece as well, along with those addPiece
            // took from the piece itself before it failed.
            addresses_.clear();
            error_ = "Invalid address: " + std::string(piece);
            return;
        }
    }
    // Reached when the text held nothing but commas and blanks.
    if (addresses_.empty())
        error_ = "Invalid address.";
}

bool RecipientList::addPiece(std::string_view piece) {
    const std::string text(piece);
    if (findAlias(text.c_str()) != nullptr || std::count(piece.begin(), piece.end(), '@') < 2) {
        std::optional<std::string> address = resolveRecipient(text.c_str());
        if (address)
            addresses_.push_back(std::move(*address));
        return address.has_value();
    }
    for (std::string_view word : wordsOf(piece)) {
        if (word.find('@') == std::string_view::npos)
            continue;
        std::optional<std::string> address = resolveRecipient(std::string(word).c_str());
        // Words already added stay in addresses_; the constructor clears them.
        if (!address)
            return false;
        addresses_.push_back(std::move(*address));
    }
    return true;
}

std::string RecipientList::scriptText() const {
    std::string text;
    for (const std::string& address : addresses_) {
        // The blank goes before each address but the first, so none is left at the end.
        if (!text.empty())
            text += ' ';
        text += address;
    }
    return text;
}
