#pragma once

#include "tv/list_viewer.h"

#include <cstdint>

// The list in a history popup: the entries of one history number, newest first. Enter or a
// double click ends the popup with OK, Esc with Cancel.
class THistoryViewer : public TListViewer {
public:
    THistoryViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                   std::uint8_t aHistoryId);

    const TPalette& getPalette() const override;
    void getText(char* dest, int item, std::size_t capacity) override;
    void handleEvent(TEvent& event) override;
    // The width of the longest entry.
    int historyWidth() const;

    std::uint8_t historyId;
};
