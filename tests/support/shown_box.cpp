/*
 * Turns the dialog on top into plain strings that tests can compare and print.
 */
#include "tests/support/shown_box.h"

#include "tv/dialog.h"
#include "tv/static_text.h"

void PrintTo(const ShownBox& box, std::ostream* os) {
    *os << "[" << box.title << ": " << box.text << "]";
}

ShownBox topBox() {
    auto* dialog = dynamic_cast<TDialog*>(TView::theTopView);
    if (dialog == nullptr)
        return {"(no box)", ""};
    ShownBox box;
    box.title = dialog->title;
    // The first static text found stands for the message; a dialog without one leaves the text
    // empty.
    TView* text = dialog->firstThat([](TView* v) { return dynamic_cast<TStaticText*>(v); });
    if (text != nullptr) {
        for (char c : static_cast<TStaticText*>(text)->text) {
            if (c != '\x03')
                box.text += c;
        }
    }
    return box;
}
