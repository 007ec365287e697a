#pragma once

#include "tv/list_viewer.h"
#include "views/messages_collection_user.h"

// The overview's list: one line per message of the mailbox, the focused line being the
// mailbox's current message. Moving the focus tells the other views; a notice from them moves
// it without telling anyone. Enter or View message brings up the message window, Header the
// header window.
class TMsgSelector : public TListViewer, public TMessagesCollectionUser {
public:
    TMsgSelector(const TRect& bounds, TScrollBar* aVScrollBar,
                 std::shared_ptr<TMessagesCollection> aCollection, std::int32_t index);

    void focusItem(int item) override;
    void getText(char* dest, int item, std::size_t capacity) override;
    void handleEvent(TEvent& event) override;

private:
    void focusSilently(int item);
    void followChange(const MailboxChange& change);
    void bringUp(WindowKind kind);

    // Set while the focus moves for the constructor or for a notice: then no notice goes out.
    bool silent = false;
};
