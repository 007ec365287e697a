#pragma once

#include <cstdint>

class TMessagesCollection;
class TView;

// The record of a cmMessageSelected broadcast: `sender` moved to message `index` of
// `collection`, and the other views of that mailbox follow it.
struct SelectionNotice {
    TMessagesCollection* collection = nullptr;
    TView* sender = nullptr;
    std::int32_t index = 0;
};
