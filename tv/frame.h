#pragma once

#include "tv/view.h"

// The border of a window: double lines while the window is active, single lines otherwise,
// with the title, the window's number, and the close, zoom and resize icons. Mouse presses on
// it close, zoom, move or resize its window.
class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);

    void draw() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void setState(std::uint16_t aState, bool enable) override;

private:
    // full: the active look, with double lines and the icons.
    void drawTop(TDrawBuffer& b, std::uint8_t frameAttr, std::uint8_t titleAttr,
                 std::uint8_t iconAttr, bool full);
    void drawBottom(TDrawBuffer& b, std::uint8_t frameAttr, std::uint8_t iconAttr, bool full);
    // Follows a press on an icon; true when the release is still on it.
    bool trackIcon(TEvent& event, int fromX, int toX);
};
