/*
 * Keeps the names of mailboxes with new mail and shows them as the hint: tellNewMail adds a name,
 * hint joins them, and a key press empties the list before the base class handles that same key.
 */
#include "app/my_status_line.h"

#include "tv/keys.h"

#include <algorithm>

namespace {

TStatusDef statusItems() {
    TStatusDef def(0, 0xFFFF);
    // The entries with empty text only bind their keys.
    def + TStatusItem("", kbF10, cmMenu) + TStatusItem("", kbF1, cmHelp) +
        TStatusItem("~Alt-F3~ Close", kbAltF3, cmClose);
    return def;
}

} // namespace

TMyStatusLine::TMyStatusLine(const TRect& bounds) : TStatusLine(bounds, statusItems()) {}

void TMyStatusLine::handleEvent(TEvent& event) {
    if (event.what == evKeyDown && !newMailIn_.empty()) {
        newMailIn_.clear();
        drawView();
    }
    TStatusLine::handleEvent(event);
}

std::string TMyStatusLine::hint(std::uint16_t) {
    if (newMailIn_.empty()) {
        return "Wrenquill";
    }
    std::string text = "New mail in ";
    for (std::size_t i = 0; i < newMailIn_.size(); ++i) {
        // Names A and B give "New mail in A, B".
        text += (i > 0 ? ", " : "") + newMailIn_[i];
    }
    return text;
}

void TMyStatusLine::tellNewMail(const std::string& name) {
    if (std::find(newMailIn_.begin(), newMailIn_.end(), name) == newMailIn_.end()) {
        newMailIn_.push_back(name);
    }
    drawView();
}
