/*
 * Keeps the checked items as bits of value; items past the 32nd are never marked, and pressing
 * them changes nothing.
 */
#include "tv/check_boxes.h"

TCheckBoxes::TCheckBoxes(const TRect& bounds, std::vector<std::string> aStrings)
    : TCluster(bounds, std::move(aStrings)) {}

void TCheckBoxes::draw() {
    drawBox(" [ ] ", 'X');
}

bool TCheckBoxes::mark(int item) {
    return item >= 0 && item < 32 && (value & (std::uint32_t{1} << item)) != 0;
}

void TCheckBoxes::press(int item) {
    if (item >= 0 && item < 32) {
        value ^= std::uint32_t{1} << item;
    }
}
