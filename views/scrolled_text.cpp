/*
 * Copies the visible part of a horizontally scrolled text into a draw buffer and gives a text's
 * width.
 */
#include "views/scrolled_text.h"

void moveScrolledText(TDrawBuffer& b, std::string_view text, int dx, int width, std::uint8_t attr) {
    // substr() throws when the start lies past the end; dx equal to the size is allowed and gives
    // an empty piece.
    if (dx < 0 || width <= 0 || static_cast<std::size_t>(dx) > text.size()) {
        return;
    }
    b.moveStr(0, text.substr(static_cast<std::size_t>(dx), static_cast<std::size_t>(width)), attr);
}

int shownWidth(std::string_view text) {
    return static_cast<int>(text.size());
}
