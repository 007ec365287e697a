#pragma once

#include "tv/window.h"

#include <string_view>

// Dialog palettes (TDialog::palette); the gray one is the framework's standard.
constexpr int dpGrayDialog = 0;

// A window for controls: it moves and closes but neither grows nor zooms, has no number and
// is drawn in the gray dialog colours. Tab and Shift-Tab move between its controls, Esc
// posts Cancel and Enter broadcasts cmDefault to the default button. Run modally, it ends on
// OK, Cancel, Yes or No; every command but Cancel is first checked with valid(). Its size
// and layout stay on any screen: a resize of its owner only moves it back inside as far as it
// fits, and what does not fit is cut off.
class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, std::string_view aTitle);

    void calcBounds(TRect& bounds) override;
    void sizeLimits(TPoint& min, TPoint& max) override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    bool valid(std::uint16_t command) override;

    // The 32 colours of the gray dialog: entries 32 to 63 of the application's palette.
    static const TPalette& grayDialogPalette();

protected:
    // A modal run ends with the event's command, which is used up; a modeless dialog leaves
    // the command to its owner.
    void endModalWith(TEvent& event);
};
