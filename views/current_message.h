#pragma once

#include <cstdint>
#include <memory>

class TMessagesCollection;

// The record of a cmCurrentMessage broadcast to a mailbox window: the view that answers for
// the window fills in its mailbox and the index of the message it shows.
struct CurrentMessage {
    std::shared_ptr<TMessagesCollection> collection;
    std::int32_t index = -1;
};
