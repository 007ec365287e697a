/*
 * Reads the ~ marks that name a title's hot letter and tests whether a key press picks it.
 */
#include "tv/hot_letter.h"

#include "tv/group.h"
#include "tv/keys.h"

namespace {

char upper(unsigned char c) {
    return static_cast<char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
}

} // namespace

// The title "~F~ile" gives 'F'; one without a ~, or with its only ~ as the last character, gives
// 0.
char hotLetter(std::string_view title) {
    const auto mark = title.find('~');
    if (mark == std::string_view::npos || mark + 1 >= title.size()) {
        return 0;
    }
    return upper(static_cast<unsigned char>(title[mark + 1]));
}

std::string withoutHotMarks(std::string_view title) {
    std::string text;
    for (char c : title) {
        if (c != '~') {
            text += c;
        }
    }
    return text;
}

bool picksHotLetter(const TEvent& event, char letter, const TGroup* owner) {
    if (letter == 0 || event.what != evKeyDown) {
        return false;
    }
    const std::uint16_t key = event.keyDown.keyCode;
    if (key == getAltCode(letter)) {
        return true;
    }
    // A key is plain when its code is just its character. It counts only in the post-process
    // phase, so a focused input line gets to type the letter first.
    const bool plain = event.keyDown.charCode != 0 && key == event.keyDown.charCode;
    return plain && owner != nullptr && owner->phase == Phase::postProcess &&
           upper(event.keyDown.charCode) == letter;
}
