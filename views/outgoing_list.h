#pragma once

#include "compose/outgoing_listing.h"
#include "tv/list_viewer.h"

#include <string>
#include <vector>

// The list of the Outgoing mail window: one line per outgoing file, newest first, with its
// name, time, size, recipients ("not sent" when distrib.x names it not) and subject in
// columns. The subject takes what the other columns leave of the list's width.
class TOutgoingList : public TListViewer {
public:
    TOutgoingList(const TRect& bounds, TScrollBar* aVScrollBar);

    void getText(char* dest, int item, std::size_t capacity) override;
    void focusItem(int item) override;

    // The files to show; the focus stays on the file it was on where that is still there,
    // else on the line where it was.
    void setEntries(std::vector<OutgoingEntry> entries);
    // The file on line `item`; null outside the list.
    const OutgoingEntry* entryAt(int item) const;
    const OutgoingEntry* focusedEntry() const { return entryAt(focused); }

    // The titles of the columns, in the columns of the lines, for a list of that width.
    static std::string heading(int listWidth);
    // The line of a file in a list of that width (which shows listWidth - 2 cells of it).
    static std::string line(const OutgoingEntry& entry, int listWidth);

private:
    std::vector<OutgoingEntry> entries_;
};
