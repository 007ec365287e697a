#pragma once

#include "app/progress_box.h"

class TButton;

// The progress box with a Cancel button under its bar, for a long step that the user may stop.
// The box reads no input itself: the step's loop asks it where a click landed.
class TCancellableProgressBox : public TProgressBox {
public:
    static constexpr int height = TProgressBox::height + 3;

    TCancellableProgressBox(std::string_view aTitle, std::string_view text);

    // Whether a mouse event's place is on the Cancel button.
    bool onCancel(const TEvent& event) const;

private:
    TButton* cancel_;
};
