#pragma once

#include "search/find_request.h"
#include "tv/dialog.h"

class TCheckBoxes;
class TInputLine;

// Find's dialog: the text (with the history of the texts looked for), where to look (Sender
// and From, Subject, Body) and whether letter case counts. OK with an empty text, or with no
// place to look in, says what is missing and keeps the dialog open.
class TFindDialog : public TDialog {
public:
    static constexpr int textCapacity = 255;
    static constexpr std::uint8_t historyId = 4;

    explicit TFindDialog(const FindRequest& preset);

    bool valid(std::uint16_t command) override;
    FindRequest request() const;

private:
    TInputLine* text_;
    TCheckBoxes* places_;
    TCheckBoxes* options_;
};
