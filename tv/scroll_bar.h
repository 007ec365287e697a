#pragma once

#include "tv/scroll_range.h"
#include "tv/view.h"

class TWindow;

// Options of standardScrollBar
constexpr std::uint16_t sbHorizontal = 0x0000;
constexpr std::uint16_t sbVertical = 0x0001;
constexpr std::uint16_t sbHandleKeyboard = 0x0002;

// A bar of arrows, a shaded track and a thumb that shows a value between a minimum and a
// maximum. A bar one column wide is vertical, any other is horizontal. Every change of the
// value is broadcast to the owner as cmScrollBarChanged, every click or key that the bar takes
// first as cmScrollBarClicked. It takes keys only when made with the post-process option
// (sbHandleKeyboard) and while it is visible.
class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);

    void draw() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;

    // Tells the owner that the value changed.
    virtual void scrollDraw();
    // How far a click on `part` moves the value.
    virtual int scrollStep(TScrollPart part);

    void setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void setRange(int aMin, int aMax);
    void setStep(int aPgStep, int aArStep);
    void setValue(int aValue);

    bool isVertical() const { return size.x == 1; }
    // Cells along the bar, arrows included.
    int length() const { return isVertical() ? size.y : size.x; }

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pgStep = 1;
    int arStep = 1;

private:
    TScrollRange range() const;
    int positionOf(TPoint local) const { return isVertical() ? local.y : local.x; }
    // The glyph and colour of cell `position` with the thumb at `thumb` (-1: none).
    TScreenCell cellFor(int position, int thumb);
    void drawWithThumbAt(int thumb);
    void trackThumb(TEvent& event);
    void repeatStep(TEvent& event, TScrollPart part);
    bool handleKey(const TEvent& event);
    void clicked();
};

// The framework's standard bar of a window: on the right frame edge (sbVertical) or the
// bottom one, following the window's size, taking keys when sbHandleKeyboard is given.
// The window owns it; the pointer is for the scroller or list that uses it.
TScrollBar* standardScrollBar(TWindow& window, std::uint16_t aOptions);
