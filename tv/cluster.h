#pragma once

#include "tv/view.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A group of items, each a marker and a text with a hot letter, laid out top to bottom and
// then in further columns when the rows run out. The arrows move the selected item (wrapping
// round), Space presses it, Alt + an item's hot letter (or the plain letter when the focused
// control did not take it) and a click select and press it. The selected item is lit while the
// cluster has the focus, with the cursor on its marker. What pressing means, and what value the
// dialog's record exchanges, are the derived class's: one 32-bit word.
class TCluster : public TView {
public:
    TCluster(const TRect& bounds, std::vector<std::string> aStrings);

    std::size_t dataSize() override;
    void getData(void* record) override;
    void setData(void* record) override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void setState(std::uint16_t aState, bool enable) override;

    // Whether item shows its marker.
    virtual bool mark(int item) = 0;
    // The item was pressed (Space, its hot letter, a click).
    virtual void press(int item) = 0;
    // The selection moved to item by an arrow key.
    virtual void movedTo(int item);

    // Items whose bit is clear in the mask are dimmed and cannot be selected or pressed.
    void setButtonState(std::uint32_t mask, bool enable);
    bool buttonState(int item) const;
    int itemCount() const { return static_cast<int>(strings.size()); }

    std::uint32_t value = 0;
    int sel = 0;
    std::uint32_t enableMask = 0xFFFFFFFF;

protected:
    // Draws every item as `icon` (five cells, the marker going in its third) and its text.
    void drawBox(std::string_view icon, char marker);

private:
    int column(int item) const;
    int row(int item) const { return item % std::max(1, size.y); }
    // The item under a point of the view, or -1.
    int findSel(TPoint p) const;
    // The next item from `from` in steps of `by` (wrapping round) that can be selected, or
    // `from` when none can.
    int stepFrom(int from, int by) const;
    void selectItem(int item, bool pressIt);
    void trackMouse(TEvent& event);

    std::vector<std::string> strings;
};
