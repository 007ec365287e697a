#include "views/part_list.h"

#include "mime/part_size.h"
#include "tv/cell_text.h"

#include <string>

namespace {

// The columns of a line: number, type, name; the size fills the rest, flush right.
constexpr int numberCells = 4;
constexpr int typeCells = 26;
constexpr int nameCells = 24;
constexpr int sizeCells = 8;

std::string rightAligned(const std::string& text, int cells) {
    const int width = cellWidth(text);
    return width >= cells ? text : std::string(static_cast<std::size_t>(cells - width), ' ') + text;
}

// One line: each text cut or padded to its column, the number and the size flush right.
std::string columns(const std::string& number, std::string_view type, std::string_view name,
                    const std::string& size) {
    return rightAligned(number, numberCells - 1) + " " + fitToCells(type, typeCells - 1) + " " +
           fitToCells(name, nameCells - 1) + " " + rightAligned(size, sizeCells);
}

} // namespace

TPartList::TPartList(const TRect& bounds, TScrollBar* aVScrollBar, std::vector<MessagePart> parts)
    : TListViewer(bounds, 1, nullptr, aVScrollBar), parts_(std::move(parts)) {
    setRange(static_cast<int>(parts_.size()));
}

const MessagePart* TPartList::partAt(int item) const {
    if (item < 0 || item >= static_cast<int>(parts_.size())) {
        return nullptr;
    }
    return &parts_[static_cast<std::size_t>(item)];
}

std::string TPartList::heading() {
    return columns("#", "Type", "Name", "Size");
}

void TPartList::getText(char* dest, int item, std::size_t capacity) {
    const MessagePart* part = partAt(item);
    copyItemText(dest,
                 part != nullptr ? columns(std::to_string(part->number), part->type, part->name,
                                           PartSize::text(part->size))
                                 : std::string(),
                 capacity);
}
