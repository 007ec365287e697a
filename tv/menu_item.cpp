/*
 * Builds menu entries and answers whether one can be chosen and which letter picks it.
 */
#include "tv/menu_item.h"

#include "tv/menu.h"

#include <cctype>

TMenuItem::TMenuItem(std::string aName, std::uint16_t aCommand, std::uint16_t aKeyCode,
                     std::uint16_t aHelpCtx, std::string aParam)
    : name(std::move(aName)), command(aCommand), keyCode(aKeyCode), helpCtx(aHelpCtx),
      param(std::move(aParam)) {}

TMenuItem::TMenuItem(std::string aName, std::uint16_t aKeyCode, std::unique_ptr<TMenu> aSubMenu,
                     std::uint16_t aHelpCtx)
    : name(std::move(aName)), keyCode(aKeyCode), helpCtx(aHelpCtx), subMenu(std::move(aSubMenu)) {}

TMenuItem::~TMenuItem() = default;

bool TMenuItem::isEnabled() const {
    if (isSeparator() || disabled) {
        return false;
    }
    // An entry with a submenu has no command to test, so it counts as enabled.
    return subMenu != nullptr || TView::commandEnabled(command);
}

char TMenuItem::hotLetter() const {
    auto tilde = name.find('~');
    // A ~ at the very end marks nothing; E~x~it gives X.
    if (tilde == std::string::npos || tilde + 1 >= name.size()) {
        return 0;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(name[tilde + 1])));
}

std::unique_ptr<TMenuItem> newLine() {
    // The plain int zeros cannot become a unique_ptr, so the command constructor is chosen.
    return std::make_unique<TMenuItem>(std::string(), 0, 0);
}
