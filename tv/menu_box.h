#pragma once

#include "tv/menu_view.h"

// A drop-down menu: a single frame with a blank column outside it on each side, items with
// their key texts right-aligned, separators as full lines, and a shadow.
class TMenuBox : public TMenuView {
public:
    // The box takes its size from the menu; bounds gives its top-left corner.
    TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu);

    void draw() override;
    TRect getItemRect(const TMenuItem* item) const override;
    // Shifts the box left or up so that it fits inside limits.
    void placeWithin(const TRect& limits);
    // Runs the box on its own (a pop-up menu); returns the command chosen, or 0.
    std::uint16_t execute() override;

    static TPoint sizeFor(const TMenu* aMenu);
};
