#pragma once

#include "tv/menu_outcome.h"
#include "tv/view.h"

#include <optional>

class TMenu;
class TMenuItem;

// What the menu bar and its drop-down boxes share: the menu shown, the highlighted item and
// the loop that runs while the menu is open.
class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParentMenu);

    const TPalette& getPalette() const override;
    // Where an item lies, in this view's coordinates.
    virtual TRect getItemRect(const TMenuItem* item) const = 0;
    // Runs the open menu from this level: with openAtOnce the highlighted item's submenu
    // opens first; `pending` is handled before any new event is read.
    MenuOutcome run(bool openAtOnce, std::optional<TEvent> pending);

    // The item under a point in screen coordinates, null when none.
    TMenuItem* itemAt(TPoint where) const;
    TMenuItem* findItem(char letter) const;
    TMenuView* topMenu();
    bool isBar() const { return horizontal_; }

    TMenu* menu;
    TMenuView* parentMenu;
    TMenuItem* current = nullptr;

protected:
    void setHorizontal(bool h) { horizontal_ = h; }
    // The colours of an item: normal, disabled, selected or selected-disabled.
    TAttrPair itemColor(const TMenuItem* item, bool selected);
    void moveCurrent(int step);
    void firstOrLast(bool last);
    bool inAnyParent(TPoint where) const;

    bool running_ = false;

private:
    MenuOutcome openSubMenu();
    std::optional<MenuOutcome> handleKey(TEvent& event, bool& open);
    std::optional<MenuOutcome> handleMouse(TEvent& event, bool& open);
    // Makes item current; gives its command, or nothing when it is disabled or opens a submenu.
    std::optional<MenuOutcome> choose(TMenuItem* item, bool& open);

    bool horizontal_ = false;
};
