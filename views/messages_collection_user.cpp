/*
 * Ties a view to its mailbox's collection and carries the broadcasts between the views of that
 * mailbox. The sending methods build a record on the stack and pass its address to the desktop.
 * The receiving ones check event type, command and pointer before casting the record, then compare
 * collection addresses where the record names one, so views of other mailboxes ignore it.
 */
#include "views/messages_collection_user.h"

#include "mailbox/messages_collection.h"
#include "tv/desktop.h"
#include "tv/program.h"
#include "views/current_message.h"
#include "views/mail_commands.h"
#include "views/mailbox_change_notice.h"
#include "views/selection_notice.h"

TMessagesCollectionUser::TMessagesCollectionUser(std::shared_ptr<TMessagesCollection> aCollection)
    : messages(std::move(aCollection)) {
    // Goes through `messages` because aCollection has been moved from. The pointer must not be
    // null.
    ++messages->useCount;
}

TMessagesCollectionUser::~TMessagesCollectionUser() {
    // Runs before the member `messages` is destroyed, so the collection still exists here even for
    // its last holder.
    --messages->useCount;
}

std::int32_t TMessagesCollectionUser::shownIndex(std::int32_t index) const {
    // With 5 messages, index 7 or -1 gives 0. An empty mailbox gives 0 too, so the result doesn't
    // prove that a message exists.
    return index >= 0 && index < messages->messageCount() ? index : 0;
}

void TMessagesCollectionUser::announce(TView* sender, std::int32_t index) const {
    // The record lives only until the broadcast returns, so receivers must copy what they need
    // from it.
    SelectionNotice notice{messages.get(), sender, index};
    message(TProgram::deskTop, evBroadcast, cmMessageSelected, &notice);
}

const SelectionNotice* TMessagesCollectionUser::noticeFor(const TEvent& event,
                                                          const TView* self) const {
    if (event.what != evBroadcast || event.message.command != cmMessageSelected ||
        event.message.infoPtr == nullptr) {
        return nullptr;
    }
    const auto* notice = static_cast<const SelectionNotice*>(event.message.infoPtr);
    // A view's own announcement comes back to it through the desktop and is dropped here.
    if (notice->sender == self || notice->collection != messages.get()) {
        return nullptr;
    }
    return notice;
}

bool TMessagesCollectionUser::isQueryFor(const TEvent& event, WindowKind kind) const {
    if (event.what != evBroadcast || event.message.command != cmFindMailboxWindow ||
        event.message.infoPtr == nullptr) {
        return false;
    }
    const auto* query = static_cast<const WindowQuery*>(event.message.infoPtr);
    return query->collection == messages.get() && query->kind == kind;
}

const MailboxChange* TMessagesCollectionUser::changeFor(const TEvent& event) const {
    if (event.what != evBroadcast || event.message.command != cmMailboxChanged ||
        event.message.infoPtr == nullptr) {
        return nullptr;
    }
    const auto* notice = static_cast<const MailboxChangeNotice*>(event.message.infoPtr);
    return notice->collection == messages.get() ? notice->change : nullptr;
}

void TMessagesCollectionUser::announceChange(TMessagesCollection& collection,
                                             const MailboxChange& change) {
    MailboxChangeNotice notice{&collection, &change};
    message(TProgram::deskTop, evBroadcast, cmMailboxChanged, &notice);
}

bool TMessagesCollectionUser::answerCurrent(TEvent& event, std::int32_t index) const {
    if (event.what != evBroadcast || event.message.command != cmCurrentMessage ||
        event.message.infoPtr == nullptr) {
        return false;
    }
    auto* query = static_cast<CurrentMessage*>(event.message.infoPtr);
    // The asker's copy keeps the collection alive but isn't counted in useCount.
    query->collection = messages;
    query->index = index;
    return true;
}

const SelectionNotice* TMessagesCollectionUser::reorderFor(const TEvent& event) const {
    if (event.what != evBroadcast || event.message.command != cmMessagesReordered ||
        event.message.infoPtr == nullptr) {
        return nullptr;
    }
    const auto* notice = static_cast<const SelectionNotice*>(event.message.infoPtr);
    // The sender isn't filtered out as in noticeFor(): after a reorder each view of the mailbox
    // needs the new index.
    return notice->collection == messages.get() ? notice : nullptr;
}
