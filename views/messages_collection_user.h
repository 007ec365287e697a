#pragma once

#include "views/window_query.h"

#include <cstdint>
#include <memory>

class MailboxChange;
class TMessagesCollection;
class TView;
struct SelectionNotice;
struct TEvent;

// What every window and view of a mailbox derives from besides its framework class: it holds
// one use of the mailbox's collection from construction to destruction. The use is counted in
// the collection's useCount, and the collection goes with the last holder. Being the second
// base, it gives its use back only after the derived class's own destructor has run.
class TMessagesCollectionUser {
public:
    explicit TMessagesCollectionUser(std::shared_ptr<TMessagesCollection> aCollection);
    ~TMessagesCollectionUser();
    TMessagesCollectionUser(const TMessagesCollectionUser&) = delete;
    TMessagesCollectionUser& operator=(const TMessagesCollectionUser&) = delete;

    TMessagesCollection& collection() const { return *messages; }
    const std::shared_ptr<TMessagesCollection>& sharedCollection() const { return messages; }

    // An index the view can show: `index` when the mailbox has that message, else 0.
    std::int32_t shownIndex(std::int32_t index) const;

    // Tells the other views of the mailbox that `sender` moved to message `index`.
    void announce(TView* sender, std::int32_t index) const;
    // The notice in event when it asks `self` to follow: a cmMessageSelected broadcast from
    // another view of this mailbox. Null otherwise.
    const SelectionNotice* noticeFor(const TEvent& event, const TView* self) const;
    // Whether event is a cmFindMailboxWindow broadcast for this mailbox's window of `kind`.
    bool isQueryFor(const TEvent& event, WindowKind kind) const;
    // The change in event when it is a cmMailboxChanged broadcast for this mailbox, else null.
    const MailboxChange* changeFor(const TEvent& event) const;

    // Tells every view of the mailbox of `collection` that it followed its file by `change`.
    static void announceChange(TMessagesCollection& collection, const MailboxChange& change);
    // Fills in a cmCurrentMessage broadcast's record with this mailbox and `index` (the
    // caller then clears the event); false for any other event.
    bool answerCurrent(TEvent& event, std::int32_t index) const;
    // The notice in event when it is a cmMessagesReordered broadcast for this mailbox: the
    // message shown is now at its index. Null otherwise.
    const SelectionNotice* reorderFor(const TEvent& event) const;

protected:
    std::shared_ptr<TMessagesCollection> messages;
};
