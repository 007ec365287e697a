#pragma once

#include "tv/platform/screen_cell.h"
#include "tv/point.h"

#include <vector>

// The cells the views want on the screen next to the cells the terminal shows, so that a
// flush sends only what changed.
class ScreenBuffer {
public:
    explicit ScreenBuffer(TPoint size = {});

    TPoint size() const { return size_; }
    // A new size: every cell blank, everything to be sent again.
    void resize(TPoint size);
    // Writes count cells into row y from column x, clipped to the screen.
    void write(int x, int y, const TScreenCell* cells, int count);
    // The cell the views want at (x, y); a blank outside the screen.
    TScreenCell at(int x, int y) const;
    // The terminal no longer shows what it did: the next changes are all cells.
    void invalidate() { allChanged_ = true; }

    // Calls send(x, y, cell) for every cell that differs from what the terminal shows, row by
    // row, and counts them as shown. Returns how many were sent. A whole wide character is
    // sent once, at its left cell, when either half changed; a half whose other half was drawn
    // over is sent as a blank (tv/platform/screen_cell.h).
    template <typename Send>
    int sendChanges(Send&& send) {
        int sent = 0;
        for (int y = 0; y < size_.y; ++y) {
            const TScreenCell* row = &wanted_[index(0, y)];
            TScreenCell* shownRow = &shown_[index(0, y)];
            for (int x = 0; x < size_.x; ++x) {
                const TScreenCell cell = shownCell(row, size_.x, x);
                const bool wide = cell.wide;
                if (allChanged_ || cell != shownRow[x] || (wide && row[x + 1] != shownRow[x + 1])) {
                    send(x, y, cell);
                    shownRow[x] = cell;
                    if (wide) {
                        shownRow[x + 1] = row[x + 1];
                    }
                    ++sent;
                }
                if (wide) {
                    ++x;
                }
            }
        }
        allChanged_ = false;
        return sent;
    }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.x) +
               static_cast<std::size_t>(x);
    }

    TPoint size_;
    std::vector<TScreenCell> wanted_;
    std::vector<TScreenCell> shown_;
    bool allChanged_ = true;
};
