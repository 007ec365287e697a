#pragma once

#include "tv/view.h"

#include <string>
#include <string_view>

// Text that wraps at word boundaries within the view; '\n' starts a new line and a line that
// starts with character 3 is centred.
class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, std::string_view aText);

    void draw() override;
    const TPalette& getPalette() const override;
    virtual std::string getText() const { return text; }

    std::string text;
};
