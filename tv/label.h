#pragma once

#include "tv/static_text.h"

// The caption of a control. Alt + its hot letter, the plain letter when the focused control
// did not take it, or a click moves the focus to the linked control; the label is lit while
// that control has the focus.
class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, std::string_view aText, TView* aLink);

    void draw() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void shutDown() override;

    TView* link;
    bool light = false;

private:
    void focusLink(TEvent& event);
};
