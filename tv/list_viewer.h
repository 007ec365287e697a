#pragma once

#include "tv/view.h"

#include <cstddef>
#include <string>
#include <string_view>

class TScrollBar;

// A list of `range` items in one or more columns. `focused` is the current item and `topItem`
// the first one shown; the vertical bar (it may be horizontal, as in the file dialog) follows
// the focused item, the horizontal one tells how many characters are skipped on the left.
// Every change of the focus, by key, mouse or bar, goes through focusItem. Only the visible
// items are asked for their text, so the length of the list costs nothing per key.
class TListViewer : public TView {
public:
    TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar,
                TScrollBar* aVScrollBar);

    void changeBounds(const TRect& bounds) override;
    void draw() override;
    // Makes item the focused one and scrolls just far enough to show it.
    virtual void focusItem(int item);
    const TPalette& getPalette() const override;
    // The text of an item: at most capacity - 1 characters and a terminating zero.
    virtual void getText(char* dest, int item, std::size_t capacity);
    virtual bool isSelected(int item);
    void handleEvent(TEvent& event) override;
    // A double click or Space on an item: broadcasts cmListItemSelected.
    virtual void selectItem(int item);
    void setRange(int aRange);
    void setState(std::uint16_t aState, bool enable) override;
    void shutDown() override;

    TScrollBar* hScrollBar = nullptr;
    TScrollBar* vScrollBar = nullptr;
    int numCols = 1;
    int topItem = 0;
    int focused = 0;
    int range = 0;

protected:
    // Focuses item held inside the range (nothing happens in an empty list).
    void focusItemNum(int item);
    // Writes text into an item buffer as getText promises: cut to capacity - 1 and ended by
    // a zero.
    static void copyItemText(char* dest, std::string_view text, std::size_t capacity);

private:
    int columnWidth() const;
    int itemAt(TPoint local) const;
    bool handleKey(const TEvent& event);
    void trackMouse(TEvent& event);
    void drawItem(TDrawBuffer& b, int item, int column, int row, bool active);
    // The row that shows the item, or -1 when it is not shown.
    int rowOf(int item) const;

    // While a move of the focus draws: the only rows whose items change (the focus leaves one
    // and comes to the other), when nothing scrolled. Every other change draws all rows.
    int onlyRows_[2] = {-1, -1};
    bool partial_ = false;

    // The buffer getText fills, kept from item to item and draw to draw.
    std::string itemText_;
};
