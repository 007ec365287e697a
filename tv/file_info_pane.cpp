/*
 * Keeps its own copies of the path and of the focused entry and redraws as soon as either is set,
 * so that draw does not depend on the list. The date and time texts both go through localTime,
 * which supplies fixed fields when a moment cannot be converted.
 */
#include "tv/file_info_pane.h"

#include <algorithm>
#include <cstdio>

namespace {

// Colour: 1 the pane.
const TPalette infoPanePalette("\x1E");

// Columns within the entry row: 14 to 24 leave eleven cells for the size, and the date takes 25 to
// 35.
constexpr int nameColumn = 1;
constexpr int nameWidth = 12;
constexpr int sizeColumn = 14;
constexpr int dateColumn = 25;
constexpr int timeColumn = 38;

const char* const monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::tm localTime(std::time_t when) {
    std::tm parts{};
    // A time that cannot be converted shows as "Jan 01,1970" and "12:00a"; zeroed fields alone
    // would give day 0 of 1900.
    if (localtime_r(&when, &parts) == nullptr) {
        parts = std::tm{};
        parts.tm_mday = 1;
        parts.tm_year = 70;
    }
    return parts;
}

} // namespace

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) {}

std::string TFileInfoPane::formatDate(std::time_t when) {
    const std::tm t = localTime(when);
    char text[32];
    std::snprintf(text, sizeof text, "%s %02d,%04d", monthNames[t.tm_mon % 12], t.tm_mday,
                  t.tm_year + 1900);
    return text;
}

std::string TFileInfoPane::formatTime(std::time_t when) {
    const std::tm t = localTime(when);
    // Hours 0 and 12 both show as 12: 00:05 gives "12:05a" and 13:05 gives "01:05p".
    const int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d%c", hour, t.tm_min, t.tm_hour < 12 ? 'a' : 'p');
    return text;
}

void TFileInfoPane::setPath(std::string path) {
    path_ = std::move(path);
    drawView();
}

void TFileInfoPane::setEntry(const TFileEntry* entry) {
    if (entry != nullptr) {
        // Copied, because the pointer leads into the list's vector, which the next listing
        // replaces.
        entry_ = *entry;
    } else {
        entry_.reset();
    }
    drawView();
}

void TFileInfoPane::draw() {
    const auto color = static_cast<std::uint8_t>(getColor(1));
    TDrawBuffer b;
    b.moveChar(0, ' ', color, size.x);
    b.moveStr(1, path_, color, size.x - 2);
    writeLine(0, 0, size.x, 1, b);
    // Wipes the path, since both rows share b.
    b.moveChar(0, ' ', color, size.x);
    if (entry_) {
        const std::string name = entry_->shownName();
        b.moveStr(nameColumn, name, color, nameWidth);
        if (!entry_->isDirectory) {
            b.moveStr(sizeColumn, std::to_string(entry_->size), color);
        }
        b.moveStr(dateColumn, formatDate(entry_->modified), color);
        b.moveStr(timeColumn, formatTime(entry_->modified), color);
    }
    writeLine(0, 1, size.x, std::max(1, size.y - 1), b);
}

const TPalette& TFileInfoPane::getPalette() const {
    return infoPanePalette;
}
