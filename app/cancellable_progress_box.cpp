/*
 * Places a centred Cancel button in the rows gained under the plain progress box, and tells
 * whether a mouse event falls on it.
 */
#include "app/cancellable_progress_box.h"

#include "tv/button.h"
#include "tv/commands.h"

namespace {

constexpr int buttonWidth = 10;

} // namespace

TCancellableProgressBox::TCancellableProgressBox(std::string_view aTitle, std::string_view text)
    : TProgressBox(aTitle, text) {
    // height is this class's own, three rows more than the base's; the button needs them.
    growTo(width, height);
    const int left = (width - buttonWidth) / 2;
    cancel_ = new TButton(TRect(left, 5, left + buttonWidth, 7), "Cancel", cmCancel, bfDefault);
    insert(cancel_);
}

bool TCancellableProgressBox::onCancel(const TEvent& event) const {
    return cancel_->containsMouse(event);
}
