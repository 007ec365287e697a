#pragma once

#include "tv/window.h"

#include <cstdint>
#include <string>

class THistoryViewer;

// The untitled popup that lists a history: a window with a close icon around a
// THistoryViewer. A click outside it cancels.
class THistoryWindow : public TWindow {
public:
    THistoryWindow(const TRect& bounds, std::uint8_t historyId);

    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    // The focused entry.
    virtual std::string getSelection();

    THistoryViewer* viewer = nullptr;
};
