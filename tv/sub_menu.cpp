/*
 * Gives a menu item its own empty menu at construction; + fills it, taking ownership.
 */
#include "tv/sub_menu.h"

#include "tv/menu.h"

TSubMenu::TSubMenu(std::string aName, std::uint16_t aKeyCode, std::uint16_t aHelpCtx)
    : TMenuItem(std::move(aName), aKeyCode, std::make_unique<TMenu>(), aHelpCtx) {}

TSubMenu& TSubMenu::operator+(std::unique_ptr<TMenuItem> item) {
    subMenu->add(std::move(item));
    return *this;
}
