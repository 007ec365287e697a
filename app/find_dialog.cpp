/*
 * Builds the Find dialog and carries a FindRequest into its controls and back. The constructor
 * sets the controls from the preset, request() reads them with the same bit masks, and valid()
 * holds back OK until there is a text and a place to look in.
 */
#include "app/find_dialog.h"

#include "tv/button.h"
#include "tv/check_boxes.h"
#include "tv/history.h"
#include "tv/input_line.h"
#include "tv/label.h"
#include "tv/message_box.h"
#include "tv/static_text.h"

namespace {

// These three bits follow the order of the labels given to places_, so a new or moved label needs
// its bit changed too. caseBit belongs to options_, a separate group, and may therefore equal
// senderBit.
constexpr std::uint32_t senderBit = 1;
constexpr std::uint32_t subjectBit = 2;
constexpr std::uint32_t bodyBit = 4;
constexpr std::uint32_t caseBit = 1;

} // namespace

TFindDialog::TFindDialog(const FindRequest& preset) : TDialog(TRect(0, 0, 52, 14), "Find") {
    options |= ofCentered;
    text_ = new TInputLine(TRect(3, 3, 46, 4), textCapacity + 1);
    insert(text_);
    insert(new THistory(TRect(46, 3, 49, 4), text_, historyId));
    insert(new TLabel(TRect(2, 2, 20, 3), "~T~ext to find", text_));
    places_ = new TCheckBoxes(TRect(3, 6, 26, 9), {"~S~ender and From", "S~u~bject", "~B~ody"});
    insert(places_);
    insert(new TStaticText(TRect(3, 5, 26, 6), "Look in"));
    options_ = new TCheckBoxes(TRect(28, 6, 49, 7), {"~C~ase sensitive"});
    insert(options_);
    insert(new TStaticText(TRect(28, 5, 49, 6), "Options"));
    insert(new TButton(TRect(12, 10, 22, 12), "O~K~", cmOK, bfDefault));
    insert(new TButton(TRect(30, 10, 40, 12), "Cancel", cmCancel, bfNormal));
    text_->setText(preset.text);
    text_->selectAll(true);
    // Senders and body without subject, for example, give 1 | 4 = 5: the first and third boxes
    // checked.
    places_->value = (preset.sendersAndFrom ? senderBit : 0) | (preset.subject ? subjectBit : 0) |
                     (preset.body ? bodyBit : 0);
    options_->value = preset.caseSensitive ? caseBit : 0;
    text_->select();
}

// Reads the controls as they stand, so it must be called while the dialog still exists.
FindRequest TFindDialog::request() const {
    FindRequest r;
    r.text = text_->text();
    r.sendersAndFrom = (places_->value & senderBit) != 0;
    r.subject = (places_->value & subjectBit) != 0;
    r.body = (places_->value & bodyBit) != 0;
    r.caseSensitive = (options_->value & caseBit) != 0;
    return r;
}

bool TFindDialog::valid(std::uint16_t command) {
    // Only OK is checked here; Cancel must get through even with an empty text.
    if (command != cmOK) {
        return TDialog::valid(command);
    }
    // The text is checked before the places, so one message shows at a time, and the focus goes to
    // the control that needs an answer.
    if (text_->text().empty()) {
        messageBox("Type the text to find.", mfError | mfOKButton);
        text_->focus();
        return false;
    }
    if ((places_->value & (senderBit | subjectBit | bodyBit)) == 0) {
        messageBox("Choose where to look: Sender and From, Subject or Body.", mfError | mfOKButton);
        places_->focus();
        return false;
    }
    return TDialog::valid(command);
}
