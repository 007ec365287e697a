#pragma once

#include "tv/file_entry.h"
#include "tv/list_viewer.h"

#include <string>
#include <string_view>
#include <vector>

// The two-column list of the file dialog: matching files, then subdirectories (shown with a
// trailing '/'), then "..". Its one bar, a horizontal one, moves the focused entry. Each focus
// change broadcasts cmFileFocused with the entry, a double click or Space broadcasts
// cmFileDoubleClicked. Typing searches the names by prefix without regard to case: the files
// first, the directories first when the first letter comes with Shift or is a '.'.
class TFileList : public TListViewer {
public:
    TFileList(const TRect& bounds, TScrollBar* aScrollBar);

    void focusItem(int item) override;
    void getText(char* dest, int item, std::size_t capacity) override;
    void handleEvent(TEvent& event) override;
    void selectItem(int item) override;
    void setState(std::uint16_t aState, bool enable) override;

    // Lists `directory` anew for `wildcard` and focuses the first entry.
    void readDirectory(const std::string& directory, std::string_view wildcard);
    const std::vector<TFileEntry>& entries() const { return entries_; }
    const TFileEntry* entryAt(int item) const;

private:
    bool search(const TEvent& event);
    int findPrefix(std::string_view prefix, bool directories) const;

    std::vector<TFileEntry> entries_;
    std::string searchText_;
    bool searchDirectories_ = false;
};
