#pragma once

#include "tv/group.h"

#include <vector>

class TBackground;

// The area between the menu bar and the status line that holds the windows, in front of its
// background. Next brings the rearmost window forward; Prev sends the current one to the back.
class TDesktop : public TGroup {
public:
    static constexpr char defaultBkgrnd = '\xB0';

    explicit TDesktop(const TRect& bounds);

    // Puts the visible tileable windows side by side in r: a near-square grid with at least
    // as many rows as columns, the rearmost window at the top left.
    void tile(const TRect& r);
    // Gives the rearmost tileable window all of r and each one nearer the front one row and
    // column less at the top left.
    void cascade(const TRect& r);
    void handleEvent(TEvent& event) override;
    void shutDown() override;

    static TBackground* initBackground(TRect bounds);

    TBackground* background = nullptr;

private:
    // The visible tileable views, back to front.
    std::vector<TView*> tileable() const;
};
