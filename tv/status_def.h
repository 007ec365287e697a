#pragma once

#include "tv/status_item.h"

#include <cstdint>
#include <vector>

// The status items shown while the help context lies in min..max (both included):
//   TStatusDef(0, 0xFFFF) + TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit)
class TStatusDef {
public:
    TStatusDef(std::uint16_t aMin, std::uint16_t aMax);

    TStatusDef& operator+(TStatusItem item);
    bool covers(std::uint16_t helpCtx) const { return helpCtx >= min && helpCtx <= max; }

    std::uint16_t min;
    std::uint16_t max;
    std::vector<TStatusItem> items;
};

// The framework's usual hidden bindings: F10 menu, Alt-F3 close, F5 zoom, Ctrl-F5 resize.
TStatusDef& stdStatusKeys(TStatusDef& def);
