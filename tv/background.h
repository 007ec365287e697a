#pragma once

#include "tv/view.h"

// The desktop's backdrop: the whole area filled with one pattern character.
class TBackground : public TView {
public:
    TBackground(const TRect& bounds, char aPattern);

    void draw() override;
    const TPalette& getPalette() const override;

    char pattern;
};
