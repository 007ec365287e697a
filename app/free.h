#pragma once

#include "tv/view.h"

#include <cstdint>

// The free-memory figure over the right end of the menu bar: the bytes the program can still
// allocate, right-aligned, in the application's colour 1. The figure is measured when the view
// is first drawn and again at each update(), which the application calls once a second while a
// mailbox is open and whenever a window opens or closes; it is drawn only when it changed.
class TFree : public TView {
public:
    explicit TFree(const TRect& bounds);

    // Draws the figure last measured (measuring it the first time).
    void draw() override;
    // Measures the figure again and draws it when it changed.
    void update();

protected:
    // The figure: the bytes the program could still allocate.
    virtual std::uint64_t measure() const;
    void drawFigure(std::uint64_t figure);

private:
    std::uint64_t figure_ = 0;
    bool measured_ = false;
};
