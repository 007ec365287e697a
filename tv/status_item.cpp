/*
 * Stores a status entry's text, key and command as given.
 */
#include "tv/status_item.h"

TStatusItem::TStatusItem(std::string aText, std::uint16_t aKeyCode, std::uint16_t aCommand)
    : text(std::move(aText)), keyCode(aKeyCode), command(aCommand) {}
