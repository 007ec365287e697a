#pragma once

#include "tv/rect.h"

#include <functional>

class TDesktop;
class TMenuBar;
class TStatusLine;

// The factories a program is built with; each is called with the whole screen's extent and
// cuts out its own part. An empty one stands for the framework's default.
struct TProgInit {
    std::function<TStatusLine*(TRect)> createStatusLine;
    std::function<TMenuBar*(TRect)> createMenuBar;
    std::function<TDesktop*(TRect)> createDeskTop;
};
