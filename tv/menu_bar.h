#pragma once

#include "tv/menu_view.h"

#include <memory>

// The top row of the screen: the menu's items drawn " name " from column 1. F10 (the menu
// command) highlights the remembered item, Alt + a hot letter or a mouse press drops a menu,
// and while the menu is closed the shortcut keys of its items issue their commands.
class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> aMenu);
    ~TMenuBar() override;

    void draw() override;
    TRect getItemRect(const TMenuItem* item) const override;
    void handleEvent(TEvent& event) override;
    // Runs the open menu; returns the command chosen, or 0.
    std::uint16_t execute() override;

private:
    void runFrom(TMenuItem* start, bool openAtOnce, std::optional<TEvent> pending);

    std::unique_ptr<TMenu> ownedMenu_;
};
