/*
 * Measures the free memory and draws it as a right-aligned number. draw() repeats the stored
 * figure, while update() measures anew.
 */
#include "app/free.h"

#include "app/free_memory.h"

#include <string>

TFree::TFree(const TRect& bounds) : TView(bounds) {}

void TFree::draw() {
    if (!measured_) {
        figure_ = measure();
        measured_ = true;
    }
    drawFigure(figure_);
}

void TFree::update() {
    const std::uint64_t figure = measure();
    // Without measured_, a first figure of 0 would equal the initial figure_ and not be drawn.
    if (measured_ && figure == figure_) {
        return;
    }
    figure_ = figure;
    measured_ = true;
    drawView();
}

std::uint64_t TFree::measure() const {
    return totalFreeMemory();
}

void TFree::drawFigure(std::uint64_t figure) {
    const std::string digits = std::to_string(figure);
    const int n = static_cast<int>(digits.size());
    TDrawBuffer b;
    const auto color = static_cast<std::uint8_t>(getColor(1));
    b.moveChar(0, ' ', color, size.x);
    // Seven digits in a view 10 wide start at column 3.
    b.moveStr(std::max(0, size.x - n), digits, color);
    writeLine(0, 0, size.x, 1, b);
}
