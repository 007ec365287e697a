/*
 * Holds windows in front of a background view and cycles or arranges them by their order in the
 * group. The highest index is the rearmost child, so the loops that run down from count() - 1 go
 * from back to front. Commands reach the switch here only after TGroup has had the event.
 */
#include "tv/desktop.h"

#include "tv/background.h"

#include <cmath>

TDesktop::TDesktop(const TRect& bounds) : TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    background = initBackground(getExtent());
    if (background != nullptr) {
        insert(background);
    }
}

TBackground* TDesktop::initBackground(TRect bounds) {
    return new TBackground(bounds, defaultBkgrnd);
}

void TDesktop::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what != evCommand) {
        return;
    }
    switch (event.message.command) {
    case cmNext: {
        TView* rearmost = nullptr;
        for (int i = count() - 1; i >= 0 && rearmost == nullptr; --i) {
            TView* v = at(i);
            if (v->canSelect()) {
                rearmost = v;
            }
        }
        if (rearmost != nullptr && rearmost != current) {
            rearmost->focus();
        }
        clearEvent(event);
        break;
    }
    case cmPrev:
        // The group must agree to release the focus; the current view then goes just in front of
        // the background, behind the other windows.
        if (current != nullptr && valid(cmReleasedFocus)) {
            current->putInFrontOf(background);
        }
        clearEvent(event);
        break;
    default:
        break;
    }
}

void TDesktop::shutDown() {
    // Cleared before the group shuts down, so that no pointer is kept to a view that is going
    // away.
    background = nullptr;
    TGroup::shutDown();
}

std::vector<TView*> TDesktop::tileable() const {
    std::vector<TView*> views;
    for (int i = count() - 1; i >= 0; --i) {
        TView* v = at(i);
        if ((v->state & sfVisible) && (v->options & ofTileable)) {
            views.push_back(v);
        }
    }
    return views;
}

void TDesktop::tile(const TRect& r) {
    std::vector<TView*> views = tileable();
    int n = static_cast<int>(views.size());
    if (n == 0) {
        return;
    }
    int columns = static_cast<int>(std::sqrt(static_cast<double>(n)));
    // Makes up for a square root rounded down: columns ends as the largest whole number whose
    // square is at most n.
    while ((columns + 1) * (columns + 1) <= n) {
        ++columns;
    }
    int baseRows = n / columns;
    int extra = n % columns; // the last columns take one row more
    lock();
    int k = 0;
    for (int col = 0; col < columns; ++col) {
        // Seven windows give 2 columns, 3 base rows and 1 extra: column 0 gets 3 rows and column 1
        // gets 4.
        int rows = baseRows + (col >= columns - extra ? 1 : 0);
        // Both edges come from the same formula, so neighbours meet without a gap: a width of 80
        // in 3 columns splits at 26 and 53.
        int left = r.a.x + r.width() * col / columns;
        int right = r.a.x + r.width() * (col + 1) / columns;
        for (int row = 0; row < rows; ++row) {
            int top = r.a.y + r.height() * row / rows;
            int bottom = r.a.y + r.height() * (row + 1) / rows;
            TRect cell(left, top, right, bottom);
            views[static_cast<std::size_t>(k++)]->locate(cell);
        }
    }
    unlock();
}

void TDesktop::cascade(const TRect& r) {
    std::vector<TView*> views = tileable();
    lock();
    int k = 0;
    for (TView* v : views) {
        TRect cell(r.a.x + k, r.a.y + k, r.b.x, r.b.y);
        v->locate(cell);
        ++k;
    }
    unlock();
}
