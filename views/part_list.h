#pragma once

#include "mime/decoded_message.h"
#include "tv/list_viewer.h"

#include <string>
#include <vector>

// The list of the Attachments dialog: one line per part of the message, its number, type,
// file name and decoded size in columns.
class TPartList : public TListViewer {
public:
    TPartList(const TRect& bounds, TScrollBar* aVScrollBar, std::vector<MessagePart> parts);

    void getText(char* dest, int item, std::size_t capacity) override;

    // The titles of the columns, in the columns of the lines.
    static std::string heading();
    // The part on line `item`; null outside the list.
    const MessagePart* partAt(int item) const;

private:
    std::vector<MessagePart> parts_;
};
