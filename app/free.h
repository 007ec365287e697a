#pragma once

#include "tv/view.h"

#include <cstdint>

// The free-memory figure over the right end of the menu bar: the bytes the program can still
// allocate, right-aligned, in the application's colour 1. Redrawn on every idle call.
class TFree : public TView {
public:
    explicit TFree(const TRect& bounds);

    void draw() override;

protected:
    void drawFigure(std::uint64_t figure);
};
