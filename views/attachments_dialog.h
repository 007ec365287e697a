#pragma once

#include "mime/decoded_message.h"
#include "tv/dialog.h"

#include <vector>

class TPartList;

// Attachments: the message's parts in a list, Save for the focused one (also a double click
// or Space on it) and Cancel.
class TAttachmentsDialog : public TDialog {
public:
    explicit TAttachmentsDialog(std::vector<MessagePart> parts);

    void handleEvent(TEvent& event) override;
    // The focused part; null when the list is empty.
    const MessagePart* focusedPart() const;

private:
    TPartList* list_ = nullptr;
};
