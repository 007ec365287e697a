#pragma once

#include "tv/status_def.h"
#include "tv/view.h"

#include <string>
#include <vector>

// The bottom row: the items of the first definition that covers the current help context,
// then, if there is room, a separator and the hint for that context. It sees every key
// before the views do; a key of an item whose command is enabled becomes that command.
class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, std::vector<TStatusDef> aDefs);
    TStatusLine(const TRect& bounds, TStatusDef aDef);

    void draw() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    virtual std::string hint(std::uint16_t aHelpCtx);
    // Follows the help context of the focused view; redraws when it changed.
    void update();

    // The items shown now, null when no definition covers the help context.
    const std::vector<TStatusItem>* items() const;

    std::vector<TStatusDef> defs;

private:
    // A shown item and the columns it takes.
    struct Placed {
        const TStatusItem* item;
        int x;
        int width;
    };

    // The visible items that fit on the line, left to right.
    std::vector<Placed> placedItems() const;
    void findItems();
    void drawSelect(const TStatusItem* selected);
    const TStatusItem* itemAt(TPoint where) const;

    // Which of defs is shown, or -1; an index stays sound when defs grows.
    int shown_ = -1;
};
