#pragma once

#include "tv/window.h"

#include <string>
#include <vector>

class TLineScroller;

// The help: a cyan window over the desktop that scrolls through its lines. It runs modally,
// over whatever was running when F1 was pressed, and Esc (or its close icon) ends it.
class THelpWindow : public TWindow {
public:
    THelpWindow(const TRect& bounds, std::vector<std::string> lines);

    void handleEvent(TEvent& event) override;
    void shutDown() override;

    // The bounds of the help on a desktop of the given extent: its full height, at most 78
    // columns wide, centred.
    static TRect boundsOn(const TRect& desktop);

    // Owned by the window as a subview.
    TLineScroller* text = nullptr;
};
