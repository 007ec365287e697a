/*
 * Keeps the wanted cells, the cells the terminal shows and the span written in each row. write()
 * touches only the wanted cells and the spans; takeRowShifts() then finds scrolled blocks and
 * moves the shown cells to match, and sendChanges() sends what still differs. The shifts have to
 * be taken before sendChanges(), which clears the spans they rely on.
 */
#include "tv/platform/screen_buffer.h"

#include <algorithm>
#include <cstddef>

ScreenBuffer::ScreenBuffer(TPoint size) {
    resize(size);
}

void ScreenBuffer::resize(TPoint size) {
    size_ = TPoint{std::max(0, size.x), std::max(0, size.y)};
    std::size_t cells = static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y);
    wanted_.assign(cells, TScreenCell{});
    shown_.assign(cells, TScreenCell{});
    written_.assign(static_cast<std::size_t>(size_.y), Span{});
    allChanged_ = true;
}

void ScreenBuffer::write(int x, int y, const TScreenCell* cells, int count) {
    if (y < 0 || y >= size_.y || cells == nullptr || count <= 0)
        return;
    int from = std::max(x, 0);
    // Added as long, so that a large count does not overflow int where long is wider.
    int to = static_cast<int>(std::min<long>(static_cast<long>(x) + count, size_.x));
    for (int col = from; col < to; ++col)
        wanted_[index(col, y)] = cells[col - x];
    if (from < to) {
        Span& span = written_[static_cast<std::size_t>(y)];
        // One span covers all writes to the row: columns [2, 5) and [10, 12) become [2, 12).
        span.from = std::min(span.from, from);
        span.to = std::max(span.to, to);
    }
}

TScreenCell ScreenBuffer::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= size_.x || y >= size_.y)
        return TScreenCell{};
    return wanted_[index(x, y)];
}

bool ScreenBuffer::wantedIsShown(int y, int from) const {
    return std::equal(wanted_.begin() + static_cast<std::ptrdiff_t>(index(0, y)),
                      wanted_.begin() + static_cast<std::ptrdiff_t>(index(0, y + 1)),
                      shown_.begin() + static_cast<std::ptrdiff_t>(index(0, from)));
}

int ScreenBuffer::shiftedRun(int y, int step, int& changed) const {
    int length = 0;
    changed = 0;
    for (int row = y; row >= 0 && row < size_.y && row + step >= 0 && row + step < size_.y;
         row += step) {
        if (!written(row) || !wantedIsShown(row, row + step)) {
            break;
        }
        changed += wantedIsShown(row, row) ? 0 : 1;
        ++length;
    }
    return length;
}

std::vector<ScreenBuffer::RowShift> ScreenBuffer::takeRowShifts(int minimumRows) {
    std::vector<RowShift> shifts;
    if (allChanged_ || minimumRows <= 0) {
        return shifts;
    }
    // If wanted rows 2 to 7 are shown at 3 to 8, the run has length 6 and gives {2, 8, true},
    // freeing row 8. bottom is thus part of the block. Shown rows move at once, so later runs
    // compare against the moved state, and the caller must apply the shifts in order.
    for (int step : {1, -1}) {
        // Up: wanted row y is shown at y + 1, walking down from the top of the block; down:
        // wanted row y is shown at y - 1, walking up from the block's bottom.
        for (int y = step > 0 ? 0 : size_.y - 1; y >= 0 && y < size_.y;) {
            int changed = 0;
            const int length = shiftedRun(y, step, changed);
            // Equal neighbours, such as blank rows, match without having scrolled; in a run of 6,
            // at least 3 rows must have changed.
            if (length >= minimumRows && 2 * changed >= length) {
                const RowShift shift =
                    step > 0 ? RowShift{y, y + length, true} : RowShift{y - length, y, false};
                moveShownRows(shift);
                shifts.push_back(shift);
            }
            y += step * std::max(1, length);
        }
    }
    return shifts;
}

void ScreenBuffer::moveShownRows(const RowShift& shift) {
    const auto width = static_cast<std::ptrdiff_t>(size_.x);
    auto row = [this](int y) { return shown_.begin() + static_cast<std::ptrdiff_t>(index(0, y)); };
    int freed = shift.up ? shift.bottom : shift.top;
    // Source and destination overlap, so the copy direction follows the move; the other one would
    // overwrite rows not yet copied.
    if (shift.up) {
        std::copy(row(shift.top + 1), row(shift.bottom + 1), row(shift.top));
    } else {
        std::copy_backward(row(shift.top), row(shift.bottom), row(shift.bottom + 1));
    }
    // The freed row shows nothing known: every cell of it goes out again.
    std::fill(row(freed), row(freed) + width, TScreenCell{unknownCell, 0, false});
    // The freed row may not have been written itself, and without a full span sendChanges() would
    // pass over it.
    written_[static_cast<std::size_t>(freed)] = Span{0, size_.x};
}
