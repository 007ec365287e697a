#pragma once

#include <cstdint>
#include <string>

// One entry of the status line: a key bound to a command, shown as " text " with the part
// between ~ marks highlighted. An item without text is a key binding only.
class TStatusItem {
public:
    TStatusItem(std::string aText, std::uint16_t aKeyCode, std::uint16_t aCommand);

    bool isVisible() const { return !text.empty(); }

    std::string text;
    std::uint16_t keyCode;
    std::uint16_t command;
};
