/*
 * Keeps the chosen item's index in the cluster's value, so showing the mark is one comparison, and
 * pressing an item or moving to it replaces the earlier choice.
 */
#include "tv/radio_buttons.h"

namespace {

// The code page 437 bullet.
constexpr char glyphBullet = '\x07';

} // namespace

TRadioButtons::TRadioButtons(const TRect& bounds, std::vector<std::string> aStrings)
    : TCluster(bounds, std::move(aStrings)) {}

void TRadioButtons::draw() {
    drawBox(" ( ) ", glyphBullet);
}

bool TRadioButtons::mark(int item) {
    return static_cast<std::uint32_t>(item) == value;
}

void TRadioButtons::press(int item) {
    value = static_cast<std::uint32_t>(item);
}

void TRadioButtons::movedTo(int item) {
    value = static_cast<std::uint32_t>(item);
}

void TRadioButtons::setData(void* record) {
    TCluster::setData(record);
    // An index past the last item leaves the selection where it was.
    if (value < static_cast<std::uint32_t>(itemCount())) {
        sel = static_cast<int>(value);
    }
    drawView();
}
