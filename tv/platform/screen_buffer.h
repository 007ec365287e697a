#pragma once

#include "tv/platform/screen_cell.h"
#include "tv/point.h"

#include <algorithm>
#include <limits>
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

    // A block of whole rows that the terminal can move by one row instead of having them
    // written again: rows top to bottom move up (top's row goes, bottom comes free) or down.
    struct RowShift {
        int top;
        int bottom;
        bool up;
    };
    // The blocks of at least minimumRows rows, at least half of them changed, whose wanted
    // cells are what the terminal shows one row further down (or up): a list scrolled by a
    // line. They are taken as moved: afterwards the buffer holds what the terminal shows once
    // the rows moved, the freed row to be sent again whole. Only rows written since the last
    // sendChanges are looked at.
    std::vector<RowShift> takeRowShifts(int minimumRows);

    // Calls send(x, y, cell) for every cell that differs from what the terminal shows, row by
    // row, and counts them as shown. Returns how many were sent. A whole wide character is
    // sent once, at its left cell, when either half changed; a half whose other half was drawn
    // over is sent as a blank (tv/platform/screen_cell.h). Unchanged cells between two changed
    // ones of a row are sent too where there are at most `bridge` of them: writing a few cells
    // costs a terminal less than moving its cursor past them.
    // Only the columns written since the last call are looked at, and a cell beside them, whose
    // other half a write may have cut.
    template <typename Send>
    int sendChanges(Send&& send, int bridge = 0) {
        int sent = 0;
        for (int y = 0; y < size_.y; ++y) {
            Span& span = written_[static_cast<std::size_t>(y)];
            int from = allChanged_ ? 0 : std::max(0, span.from - 1);
            int to = allChanged_ ? size_.x : std::min(size_.x, span.to + 1);
            span = Span{};
            const TScreenCell* row = &wanted_[index(0, y)];
            TScreenCell* shownRow = &shown_[index(0, y)];
            // Where the cells last sent in this row end, -1 before the first.
            int sentTo = -1;
            auto sendAt = [&](int x) {
                const TScreenCell cell = shownCell(row, size_.x, x);
                send(x, y, cell);
                shownRow[x] = cell;
                if (cell.wide) {
                    shownRow[x + 1] = row[x + 1];
                }
                ++sent;
                sentTo = x + (cell.wide ? 2 : 1);
            };
            for (int x = from; x < to; ++x) {
                const TScreenCell cell = shownCell(row, size_.x, x);
                const bool wide = cell.wide;
                if (allChanged_ || cell != shownRow[x] || (wide && row[x + 1] != shownRow[x + 1])) {
                    if (sentTo >= 0 && x - sentTo <= bridge) {
                        for (int between = sentTo; between < x; between = sentTo) {
                            sendAt(between);
                        }
                    }
                    sendAt(x);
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
    bool written(int y) const {
        const Span& span = written_[static_cast<std::size_t>(y)];
        return span.from < span.to;
    }
    // Whether wanted row y holds what the terminal shows in row from.
    bool wantedIsShown(int y, int from) const;
    // The run of rows from y on whose wanted cells the terminal shows one row further in the
    // direction `step`; its length, and how many of them changed.
    int shiftedRun(int y, int step, int& changed) const;
    void moveShownRows(const RowShift& shift);

    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.x) +
               static_cast<std::size_t>(x);
    }

    // Columns [from, to) of a row written since the last sendChanges; none when from >= to.
    struct Span {
        int from = std::numeric_limits<int>::max();
        int to = 0;
    };

    // What a freed row holds until it is sent: no character has this value.
    static constexpr char32_t unknownCell = 0x110001;

    TPoint size_;
    std::vector<TScreenCell> wanted_;
    std::vector<TScreenCell> shown_;
    std::vector<Span> written_;
    bool allChanged_ = true;
};
