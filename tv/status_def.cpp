/*
 * Builds status definitions by chaining: + appends to its left operand and returns it, so
 * stdStatusKeys extends the caller's definition in place.
 */
#include "tv/status_def.h"

#include "tv/commands.h"
#include "tv/keys.h"

TStatusDef::TStatusDef(std::uint16_t aMin, std::uint16_t aMax) : min(aMin), max(aMax) {}

TStatusDef& TStatusDef::operator+(TStatusItem item) {
    items.push_back(std::move(item));
    return *this;
}

TStatusDef& stdStatusKeys(TStatusDef& def) {
    return def + TStatusItem("", kbF10, cmMenu) + TStatusItem("", kbAltF3, cmClose) +
           TStatusItem("", kbF5, cmZoom) + TStatusItem("", kbCtrlF5, cmResize);
}
