/*
 * Keeps the outgoing files and formats each as a line of fixed and shared columns. The titles and
 * the files pass through the same column function, so they line up at any width. setEntries
 * replaces the files and puts the focus back by name, and each focus change is broadcast to the
 * owner, which reads focusedEntry to learn what is now focused.
 */
#include "views/outgoing_list.h"

#include "mime/part_size.h"
#include "tv/cell_text.h"
#include "tv/event.h"
#include "tv/group.h"
#include "views/mail_commands.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// The fixed columns; recipients and subject share the cells that are left.
constexpr int nameCells = 12;
constexpr int timeCells = 16;
constexpr int sizeCells = 7;
// Each column with its blank: 12 + 1 + 16 + 1 + 7 + 1 = 38 cells.
constexpr int fixedCells = nameCells + 1 + timeCells + 1 + sizeCells + 1;
constexpr int leastSharedCells = 2;

std::string rightAligned(const std::string& text, int cells) {
    // Measured in screen cells, not bytes. Text wider than the column comes back whole, where
    // fitToCells would cut it.
    const int width = cellWidth(text);
    return width >= cells ? text : std::string(static_cast<std::size_t>(cells - width), ' ') + text;
}

// The local time as "2024-06-12 14:03".
std::string timeText(std::int64_t nanoseconds) {
    const auto seconds = static_cast<std::time_t>(nanoseconds / 1000000000);
    std::tm local{};
    // A time that cannot be converted leaves its column blank.
    if (localtime_r(&seconds, &local) == nullptr)
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

// One line: every text cut or padded to its column and followed by a blank, so that no two
// are read as one.
std::string columns(std::string_view name, std::string_view time, const std::string& size,
                    std::string_view recipients, std::string_view subject, int listWidth) {
    // A list 80 wide shows 78 cells and leaves 40 to share: 19 for the recipients, a blank and 20
    // for the subject, which gets the odd cell. In a very narrow list the share stays at 5, two
    // cells for each, and the line is then wider than the list.
    const int shared = std::max(listWidth - 2 - fixedCells, 2 * leastSharedCells + 1);
    const int recipientCells = (shared - 1) / 2;
    const int subjectCells = shared - 1 - recipientCells;
    return fitToCells(name, nameCells) + " " + fitToCells(time, timeCells) + " " +
           rightAligned(size, sizeCells) + " " + fitToCells(recipients, recipientCells) + " " +
           fitToCells(subject, subjectCells);
}

} // namespace

TOutgoingList::TOutgoingList(const TRect& bounds, TScrollBar* aVScrollBar)
    : TListViewer(bounds, 1, nullptr, aVScrollBar) {
    setRange(0);
}

void TOutgoingList::setEntries(std::vector<OutgoingEntry> entries) {
    // This pointer leads into entries_, so the name is copied before the move below replaces them.
    // The line number is also saved before setRange can change it.
    const OutgoingEntry* was = focusedEntry();
    const std::string name = was != nullptr ? was->name : std::string();
    const int line = focused;
    entries_ = std::move(entries);
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const OutgoingEntry& e) { return e.name == name; });
    setRange(static_cast<int>(entries_.size()));
    const int next = found != entries_.end() ? static_cast<int>(found - entries_.begin())
                                             : std::min(line, range - 1);
    focusItemNum(std::max(next, 0));
    drawView();
}

// The pointer holds only until the next setEntries.
const OutgoingEntry* TOutgoingList::entryAt(int item) const {
    if (item < 0 || item >= static_cast<int>(entries_.size()))
        return nullptr;
    return &entries_[static_cast<std::size_t>(item)];
}

void TOutgoingList::focusItem(int item) {
    // The base class goes first, so that `focused` already names the new line when the owner
    // answers the broadcast.
    TListViewer::focusItem(item);
    // The window enables its buttons for the file now focused.
    message(owner, evBroadcast, cmOutgoingFocused, this);
}

std::string TOutgoingList::heading(int listWidth) {
    return columns("Name", "Time", "Size", "Recipients", "Subject", listWidth);
}

std::string TOutgoingList::line(const OutgoingEntry& entry, int listWidth) {
    // An entry without recipients is one not sent; an empty recipients text would stay blank.
    return columns(entry.name, timeText(entry.modified), PartSize::text(entry.size),
                   entry.recipients.value_or("not sent"), entry.subject, listWidth);
}

void TOutgoingList::getText(char* dest, int item, std::size_t capacity) {
    const OutgoingEntry* entry = entryAt(item);
    copyItemText(dest, entry != nullptr ? line(*entry, size.x) : std::string(), capacity);
}
