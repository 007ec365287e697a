#pragma once

#include <cstdint>

// The parts of a scroll bar a click can hit, from the start (top or left) to the end.
enum class TScrollPart : std::uint8_t {
    arrowBack,    // ▲ or ◄
    pageBack,     // the track before the thumb
    thumb,        // ■
    pageForward,  // the track after the thumb
    arrowForward, // ▼ or ►
};

// The numbers behind a scroll bar, and where they put the thumb on a bar of a given length
// (arrows in the first and last cell, the track between them).
class TScrollRange {
public:
    int value = 0;
    int minValue = 0;
    int maxValue = 0;
    int pageStep = 1;
    int arrowStep = 1;

    // Takes new numbers: a maximum below the minimum becomes the minimum, the value is held
    // inside the range. Returns true when the value changed.
    bool set(int newValue, int newMin, int newMax, int newPageStep, int newArrowStep);
    // A candidate value held inside the range.
    int clamped(std::int64_t candidate) const;

    // The cell of the thumb, 1 to length-2; -1 when there is no thumb (an empty range or no
    // track at all).
    int thumbPosition(int length) const;
    // The value that puts the thumb at `position` (held on the track).
    int valueAtPosition(int position, int length) const;
    // What a click at `position` hits.
    TScrollPart partAt(int position, int length) const;
    // How far a click on that part moves the value (0 for the thumb).
    int stepFor(TScrollPart part) const;
};
