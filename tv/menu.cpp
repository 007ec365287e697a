/*
 * Keeps the owned items in order and searches them, submenus included, for a shortcut key.
 */
#include "tv/menu.h"

#include "tv/menu_item.h"

TMenu::TMenu() = default;

// Defined here because destroying the items needs the full TMenuItem type.
TMenu::~TMenu() = default;

TMenu& TMenu::operator+(std::unique_ptr<TMenuItem> item) {
    add(std::move(item));
    return *this;
}

TMenuItem* TMenu::add(std::unique_ptr<TMenuItem> item) {
    if (!item) {
        return nullptr;
    }
    items.push_back(std::move(item));
    return items.back().get();
}

int TMenu::indexOf(const TMenuItem* item) const {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == item) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TMenuItem* TMenu::at(int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return items[static_cast<std::size_t>(index)].get();
}

TMenuItem* TMenu::findHotKey(std::uint16_t keyCode) const {
    // Zero means no shortcut; without this test the first item lacking one would match.
    if (keyCode == 0) {
        return nullptr;
    }
    for (const auto& item : items) {
        if (item->isSeparator()) {
            continue;
        }
        // An item with a submenu is searched, not compared, so its own keyCode is never matched.
        if (item->subMenu) {
            if (TMenuItem* found = item->subMenu->findHotKey(keyCode)) {
                return found;
            }
        } else if (item->keyCode == keyCode) {
            return item.get();
        }
    }
    return nullptr;
}
