#pragma once

#include "tv/group.h"

class TBackground;

// The area between the menu bar and the status line that holds the windows, in front of its
// background. Next brings the rearmost window forward; Prev sends the current one to the back.
class TDesktop : public TGroup {
public:
    static constexpr char defaultBkgrnd = '\xB0';

    explicit TDesktop(const TRect& bounds);

    void handleEvent(TEvent& event) override;
    void shutDown() override;

    static TBackground* initBackground(TRect bounds);

    TBackground* background = nullptr;
};
