/*
 * Converts between a bar's values and its cells, with 64-bit intermediates so that wide ranges do
 * not overflow. set stores the numbers, the mapping methods read them, and partAt builds on
 * thumbPosition, so a click is judged against the same cell the thumb gets.
 */
#include "tv/scroll_range.h"

#include <algorithm>

bool TScrollRange::set(int newValue, int newMin, int newMax, int newPageStep, int newArrowStep) {
    const int old = value;
    minValue = newMin;
    maxValue = std::max(newMax, newMin);
    pageStep = newPageStep;
    arrowStep = newArrowStep;
    // The new limits must be stored first, because clamped reads them.
    value = clamped(newValue);
    return value != old;
}

int TScrollRange::clamped(std::int64_t candidate) const {
    // The fields are public and may be changed without set, and std::clamp needs a low bound that
    // is not above the high one.
    return static_cast<int>(
        std::clamp<std::int64_t>(candidate, minValue, std::max(maxValue, minValue)));
}

int TScrollRange::thumbPosition(int length) const {
    const int track = length - 2;
    const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
    if (track < 1 || range <= 0) {
        return -1;
    }
    const std::int64_t spread = track - 1;
    const std::int64_t offset = static_cast<std::int64_t>(value) - minValue;
    // Adding range / 2 rounds to the nearest cell: length 12, range 0 to 100 and value 50 give 1 +
    // (50 * 9 + 50) / 100 = 6.
    return static_cast<int>(1 + (offset * spread + range / 2) / range);
}

int TScrollRange::valueAtPosition(int position, int length) const {
    const int track = length - 2;
    const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
    if (track <= 1 || range <= 0) {
        // A track of one cell has a spread of 0, which must not reach the division below.
        return minValue;
    }
    const std::int64_t spread = track - 1;
    const std::int64_t cell = std::clamp(position, 1, track) - 1;
    // The reverse of thumbPosition: on that same bar, cell 6 gives (5 * 100 + 4) / 9 = 56, which
    // maps back to cell 6.
    return clamped(minValue + (cell * range + spread / 2) / spread);
}

TScrollPart TScrollRange::partAt(int position, int length) const {
    if (position <= 0) {
        return TScrollPart::arrowBack;
    }
    if (position >= length - 1) {
        return TScrollPart::arrowForward;
    }
    const int thumb = thumbPosition(length);
    // Without a thumb the whole track counts as page forward.
    if (thumb < 0 || position > thumb) {
        return TScrollPart::pageForward;
    }
    return position < thumb ? TScrollPart::pageBack : TScrollPart::thumb;
}

int TScrollRange::stepFor(TScrollPart part) const {
    switch (part) {
    case TScrollPart::arrowBack:
        return -arrowStep;
    case TScrollPart::pageBack:
        return -pageStep;
    case TScrollPart::pageForward:
        return pageStep;
    case TScrollPart::arrowForward:
        return arrowStep;
    case TScrollPart::thumb:
        break;
    }
    return 0;
}
