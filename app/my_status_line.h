#pragma once

#include "tv/status_line.h"

#include <string>
#include <vector>

// The status line: F10 for the menus, F1 for the help, Alt-F3 to close, and the product name
// as the hint, or "New mail in NAME" from the moment mail came until the next key.
class TMyStatusLine : public TStatusLine {
public:
    explicit TMyStatusLine(const TRect& bounds);

    void handleEvent(TEvent& event) override;
    std::string hint(std::uint16_t aHelpCtx) override;

    // Tells of new mail in the mailbox of that name (the names of several, one after another).
    void tellNewMail(const std::string& name);

private:
    std::vector<std::string> newMailIn_;
};
