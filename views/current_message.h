#pragma once

#include <cstdint>
#include <memory>
#include <optional>

class TMessagesCollection;
class TView;

// The record of a cmCurrentMessage broadcast to a mailbox window: the view that answers for
// the window fills in its mailbox and the index of the message it shows.
struct CurrentMessage {
    std::shared_ptr<TMessagesCollection> collection;
    std::int32_t index = -1;
};

// The mailbox and message of a window, asked with that broadcast; nothing for a view that is
// no mailbox window (or null).
std::optional<CurrentMessage> currentMessageOf(TView* window);
