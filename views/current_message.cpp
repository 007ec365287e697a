/*
 * Asks a window by broadcast which mailbox and message it shows, and accepts the answer only if
 * the index names an existing message.
 */
#include "views/current_message.h"

#include "mailbox/messages_collection.h"
#include "tv/view.h"
#include "views/mail_commands.h"

std::optional<CurrentMessage> currentMessageOf(TView* window) {
    if (window == nullptr) {
        return std::nullopt;
    }
    CurrentMessage at;
    message(window, evBroadcast, cmCurrentMessage, &at);
    if (!at.collection || at.index < 0 || at.index >= at.collection->messageCount()) {
        return std::nullopt;
    }
    return at;
}
