#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TMenuItem;

// The items of one menu, owned, in order, and the item that was highlighted last.
class TMenu {
public:
    TMenu();
    ~TMenu();
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;

    TMenu& operator+(std::unique_ptr<TMenuItem> item);
    TMenuItem* add(std::unique_ptr<TMenuItem> item);

    int indexOf(const TMenuItem* item) const;
    TMenuItem* at(int index) const;
    int count() const { return static_cast<int>(items.size()); }
    // The item, here or in a submenu, whose shortcut is keyCode; null when none.
    TMenuItem* findHotKey(std::uint16_t keyCode) const;

    std::vector<std::unique_ptr<TMenuItem>> items;
    TMenuItem* deflt = nullptr;
};
