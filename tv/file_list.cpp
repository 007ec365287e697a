/*
 * Turns keys and new listings into focus changes and tells the owner about them by broadcast. What
 * is sent is a pointer into entries_, which readDirectory replaces, so a receiver must copy what
 * it keeps past the next listing. searchText_ holds the prefix matched so far: typing extends it,
 * Backspace shortens it, and other keys, mouse presses, focus changes and new listings clear it.
 */
#include "tv/file_list.h"

#include "tv/cell_text.h"
#include "tv/directory_listing.h"
#include "tv/group.h"
#include "tv/keys.h"
#include "tv/platform/utf8.h"
#include "tv/wildcard.h"

#include <algorithm>

namespace {

bool startsWithFolded(std::string_view name, std::string_view prefix) {
    if (prefix.size() > name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (foldCase(static_cast<unsigned char>(name[i])) !=
            foldCase(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

TFileList::TFileList(const TRect& bounds, TScrollBar* aScrollBar)
    : TListViewer(bounds, 2, nullptr, aScrollBar) {}

const TFileEntry* TFileList::entryAt(int item) const {
    if (item < 0 || item >= static_cast<int>(entries_.size())) {
        return nullptr;
    }
    return &entries_[static_cast<std::size_t>(item)];
}

void TFileList::focusItem(int item) {
    // The base class runs first, so that the focus has moved before the owner hears of it.
    TListViewer::focusItem(item);
    message(owner, evBroadcast, cmFileFocused, const_cast<TFileEntry*>(entryAt(item)));
}

void TFileList::getText(char* dest, int item, std::size_t capacity) {
    const TFileEntry* entry = entryAt(item);
    copyItemText(dest, entry != nullptr ? entry->shownName() : std::string(), capacity);
}

void TFileList::selectItem(int item) {
    message(owner, evBroadcast, cmFileDoubleClicked, const_cast<TFileEntry*>(entryAt(item)));
}

void TFileList::setState(std::uint16_t aState, bool enable) {
    TListViewer::setState(aState, enable);
    // enable is not looked at: gaining and losing the focus both end a search.
    if (aState & sfFocused) {
        searchText_.clear();
    }
}

void TFileList::readDirectory(const std::string& directory, std::string_view wildcard) {
    // The :: picks the free function; without it the name would mean this method.
    entries_ = ::readDirectory(directory, wildcard);
    searchText_.clear();
    // Reset before setRange, as the old positions may lie beyond the end of a shorter list.
    focused = 0;
    topItem = 0;
    setRange(static_cast<int>(entries_.size()));
    if (range > 0) {
        focusItem(0);
    } else {
        // focusItem does not run for an empty list, so the owner is told here that nothing is
        // focused.
        message(owner, evBroadcast, cmFileFocused, nullptr);
    }
}

int TFileList::findPrefix(std::string_view prefix, bool directories) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TFileEntry& e = entries_[i];
        if (e.isDirectory == directories && startsWithFolded(e.name, prefix)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool TFileList::search(const TEvent& event) {
    const std::uint16_t key = event.keyDown.keyCode;
    if (key == kbBack) {
        if (!searchText_.empty()) {
            // Removes a whole UTF-8 character, not just its last byte; the focus stays where it
            // is.
            searchText_.erase(previousCharStart(searchText_, searchText_.size()));
        }
        return true;
    }
    const char32_t c = typedCharacter(event);
    // Keys without a character, and Space, are left to TListViewer.
    if (c <= ' ') {
        return false;
    }
    if (searchText_.empty()) {
        searchDirectories_ = (event.keyDown.controlKeyState & kbShift) != 0 || c == '.';
    }
    const std::string candidate = searchText_ + Utf8::encode(c);
    int found = findPrefix(candidate, searchDirectories_);
    if (found < 0) {
        // Terminals seldom report Shift with a letter, so the other kind is tried as well.
        found = findPrefix(candidate, !searchDirectories_);
    }
    // A character that matches nothing is swallowed and the prefix stays: if no name starts with
    // "max", typing "x" after "ma" leaves "ma".
    if (found >= 0) {
        searchText_ = candidate;
        if (found != focused) {
            focusItemNum(found);
        }
    }
    return true;
}

void TFileList::handleEvent(TEvent& event) {
    if (event.what == evKeyDown && (state & sfSelected) && search(event)) {
        clearEvent(event);
        return;
    }
    if (event.what == evKeyDown || event.what == evMouseDown) {
        searchText_.clear();
    }
    TListViewer::handleEvent(event);
}
