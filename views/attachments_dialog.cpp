/*
 * Lays out a centred dialog around a list of message parts and ends it with cmOK or cmCancel. The
 * caller reads the focused part afterwards, while the dialog still exists.
 */
#include "views/attachments_dialog.h"

#include "tv/button.h"
#include "tv/commands.h"
#include "tv/scroll_bar.h"
#include "tv/static_text.h"
#include "views/part_list.h"

namespace {

constexpr int dialogWidth = 70;
constexpr int dialogHeight = 16;

} // namespace

TAttachmentsDialog::TAttachmentsDialog(std::vector<MessagePart> parts)
    : TDialog(TRect(0, 0, dialogWidth, dialogHeight), "Attachments") {
    options |= ofCentered;
    // Taken before std::move hands the parts to the list, since the heading is chosen after that.
    const bool empty = parts.empty();
    auto* bar = new TScrollBar(TRect(dialogWidth - 4, 3, dialogWidth - 3, dialogHeight - 4));
    insert(bar);
    // With a width of 70 the list ends at x 66, where the bar starts, so they meet without
    // overlapping.
    list_ = new TPartList(TRect(3, 3, dialogWidth - 4, dialogHeight - 4), bar, std::move(parts));
    insert(list_);
    insert(
        new TStaticText(TRect(4, 2, dialogWidth - 4, 3),
                        empty ? std::string("The message has no parts.") : TPartList::heading()));
    insert(
        new TButton(TRect(20, dialogHeight - 3, 32, dialogHeight - 1), "~S~ave", cmOK, bfDefault));
    insert(new TButton(TRect(38, dialogHeight - 3, 50, dialogHeight - 1), "Cancel", cmCancel,
                       bfNormal));
    list_->select();
}

const MessagePart* TAttachmentsDialog::focusedPart() const {
    return list_ != nullptr ? list_->partAt(list_->focused) : nullptr;
}

void TAttachmentsDialog::handleEvent(TEvent& event) {
    TDialog::handleEvent(event);
    // A double click or Space on a part saves it, as the Save button does.
    if (event.what == evBroadcast && event.message.command == cmListItemSelected &&
        event.message.infoPtr == list_) {
        clearEvent(event);
        // Makes execView return cmOK, on which runAttachments goes on to save.
        endModal(cmOK);
    }
}
