#pragma once

#include "tv/dialog.h"

#include <cstdint>
#include <string_view>

class TStaticText;

// A small box that tells how far a long step has come: a line of text over a bar and its
// percentage. It takes no focus and no input (nothing reads events while the step runs) and
// has no close icon.
class TProgressBox : public TDialog {
public:
    static constexpr int width = 40;
    static constexpr int height = 6;
    static constexpr int barCells = 28;

    TProgressBox(std::string_view aTitle, std::string_view text);

    // done of total: a bar of barCells cells and the percentage, both rounded down and at most
    // full. Draws only when the figure changed.
    void setProgress(std::int64_t done, std::int64_t total);

private:
    TStaticText* bar_;
    int filled_ = -1;
    int percent_ = -1;
};
