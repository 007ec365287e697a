#pragma once

#include <cstdint>

class TMessagesCollection;

// The kinds of window that show a mailbox; a mailbox has at most one of each.
enum WindowKind : std::int16_t {
    wkMessage = 0,  // answered by its TBodyView
    wkOverview = 1, // answered by its TMsgSelector
    wkHeader = 2,   // answered by its THeadView
};

// The record of a cmFindMailboxWindow broadcast: the view that shows `kind` for `collection`
// brings its window to the front and clears the event.
struct WindowQuery {
    TMessagesCollection* collection = nullptr;
    WindowKind kind = wkMessage;
};
