#include "app/my_status_line.h"

#include "tv/keys.h"

namespace {

TStatusDef statusItems() {
    TStatusDef def(0, 0xFFFF);
    def + TStatusItem("", kbF10, cmMenu) + TStatusItem("", kbF1, cmHelp) +
        TStatusItem("~Alt-F3~ Close", kbAltF3, cmClose);
    return def;
}

} // namespace

TMyStatusLine::TMyStatusLine(const TRect& bounds) : TStatusLine(bounds, statusItems()) {}

std::string TMyStatusLine::hint(std::uint16_t) {
    return "Wrenquill";
}
