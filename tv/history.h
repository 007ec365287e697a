#pragma once

#include "tv/view.h"

#include <cstdint>
#include <memory>
#include <string_view>

class TInputLine;
class THistoryWindow;

// The ▐↓▌ button beside an input line. A click on it, or Down in the line, records the line's
// text and opens the list of earlier texts of its history number; the one chosen replaces the
// line's text, fully selected. The line's text is also recorded when the line loses the focus
// and when a button fires (cmRecordHistory); empty texts never.
class THistory : public TView {
public:
    THistory(const TRect& bounds, TInputLine* aLink, std::uint8_t aHistoryId);

    void draw() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    // Makes the popup; the caller runs it and owns it.
    virtual std::unique_ptr<THistoryWindow> initHistoryWindow(const TRect& bounds);
    virtual void recordHistory(std::string_view text);
    void shutDown() override;

    TInputLine* link;
    std::uint8_t historyId;

private:
    void openList();
};
