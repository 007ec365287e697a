#pragma once

#include "compose/message_text.h"
#include "tv/scroller.h"
#include "views/messages_collection_user.h"

class MessageInfo;

// What the body view and the header view share: a scroller over the lines of the mailbox's
// current message that follows the other views' notices, answers the window query for its
// kind, and steps to the previous or next message with Ctrl-Left and Ctrl-Right.
class TMessageScroller : public TScroller, public TMessagesCollectionUser {
public:
    void handleEvent(TEvent& event) override;
    // Draws at every change of a bar, also one that leaves the position as it was.
    void scrollDraw() override;
    // Brings the bars in line with the limit whenever the view is shown or activated.
    void setState(std::uint16_t aState, bool enable) override;

    // Shows message i from its first line and column; the first call always loads.
    void showMessage(std::int32_t i);
    // Moves to where the current message went when the mailbox followed its file: the same
    // message where it was scrolled to (loaded again when it was read again), or the first
    // message from its start after a re-read.
    void followChange(const MailboxChange& change);
    void announceSelection();

    std::int32_t current = 0;

protected:
    TMessageScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                     std::shared_ptr<TMessagesCollection> aCollection, std::int32_t index,
                     WindowKind aKind);

    // Loads what the view shows of message `current` and gives the area to scroll over.
    virtual TPoint loadCurrent() = 0;
    // Frees what the view loaded of a message.
    virtual void release(MessageInfo& info) = 0;
    // Frees what the view loaded of every message: for the derived destructor, in which
    // release() is still the derived one.
    void releaseAll();
    // Shows the current message again from its first line and column, loaded afresh.
    void reload();

private:
    // Moves to the message `by` places on, when there is one, and tells the other views.
    void step(int by);

    WindowKind kind_;
    bool mustReload_ = true;
};
