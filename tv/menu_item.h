#pragma once

#include "tv/view.h"

#include <cstdint>
#include <memory>
#include <string>

class TMenu;

// One entry of a menu: a command with its shortcut key and key text, a submenu, or (with an
// empty name) a separator line. The name marks its hot letter between ~ marks.
class TMenuItem {
public:
    TMenuItem(std::string aName, std::uint16_t aCommand, std::uint16_t aKeyCode,
              std::uint16_t aHelpCtx = hcNoContext, std::string aParam = {});
    TMenuItem(std::string aName, std::uint16_t aKeyCode, std::unique_ptr<TMenu> aSubMenu,
              std::uint16_t aHelpCtx = hcNoContext);
    virtual ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    bool isSeparator() const { return name.empty(); }
    // Can be chosen: not a separator, not marked disabled, and its command is enabled.
    bool isEnabled() const;
    // The hot letter in upper case, 0 when the name has none.
    char hotLetter() const;

    std::string name;
    std::uint16_t command = 0;
    bool disabled = false;
    std::uint16_t keyCode = 0;
    std::uint16_t helpCtx = hcNoContext;
    // The key text shown at the right (only a label; keyCode is the binding).
    std::string param;
    std::unique_ptr<TMenu> subMenu;
};

// A separator line between menu items.
std::unique_ptr<TMenuItem> newLine();
