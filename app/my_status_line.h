#pragma once

#include "tv/status_line.h"

// The status line: F10 for the menus, Alt-F3 to close, and the product name as the hint.
class TMyStatusLine : public TStatusLine {
public:
    explicit TMyStatusLine(const TRect& bounds);

    std::string hint(std::uint16_t aHelpCtx) override;
};
