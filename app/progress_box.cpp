#include "app/progress_box.h"

#include "tv/static_text.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::string_view fullCell = "\u2588";
constexpr std::string_view emptyCell = "\u2591";

// part of `whole` units for done of total, rounded down, 0 when there is no total.
int share(std::int64_t done, std::int64_t total, int whole) {
    if (total <= 0 || done <= 0) {
        return 0;
    }
    if (done >= total) {
        return whole;
    }
    // In long double, so that a file of any size gives no overflow; done < total keeps the
    // result below whole.
    return static_cast<int>(static_cast<long double>(done) * whole / total);
}

} // namespace

TProgressBox::TProgressBox(std::string_view aTitle, std::string_view text)
    : TDialog(TRect(0, 0, width, height), aTitle) {
    options |= ofCentered;
    options &= static_cast<std::uint16_t>(~ofSelectable);
    flags = 0;
    insert(new TStaticText(TRect(3, 2, width - 3, 3), text));
    bar_ = new TStaticText(TRect(3, 3, width - 3, 4), "");
    insert(bar_);
    setProgress(0, 0);
}

void TProgressBox::setProgress(std::int64_t done, std::int64_t total) {
    const int filled = share(done, total, barCells);
    const int percent = share(done, total, 100);
    if (filled == filled_ && percent == percent_) {
        return;
    }
    filled_ = filled;
    percent_ = percent;
    std::string line;
    for (int i = 0; i < barCells; ++i) {
        line += i < filled ? fullCell : emptyCell;
    }
    char figure[8];
    std::snprintf(figure, sizeof figure, "  %3d%%", percent);
    bar_->text = line + figure;
    bar_->drawView();
}
