#pragma once

#include "tv/menu_item.h"

// A menu item that opens a menu; items are added with +, which hands them over:
//   auto file = std::make_unique<TSubMenu>("~F~ile", kbAltF);
//   *file + std::make_unique<TMenuItem>("~O~pen", cmOpen, kbF3, hcNoContext, "F3") + newLine();
class TSubMenu : public TMenuItem {
public:
    TSubMenu(std::string aName, std::uint16_t aKeyCode, std::uint16_t aHelpCtx = hcNoContext);

    TSubMenu& operator+(std::unique_ptr<TMenuItem> item);
};
