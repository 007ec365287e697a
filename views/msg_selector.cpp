/*
 * Lists a mailbox's messages and keeps the focused line in step with the other views. Each focus
 * move ends in focusItem, which announces it unless `silent` is set; focusSilently sets that flag
 * for moves that answer a notice, so views do not keep answering one another. handleEvent lets the
 * base list act first, then works on what is left: broadcasts move the focus or ask about it,
 * while commands and Enter bring up a window for the focused message.
 */
#include "views/msg_selector.h"

#include "mailbox/messages_collection.h"
#include "tv/group.h"
#include "tv/keys.h"
#include "views/mail_commands.h"
#include "views/overview_line.h"
#include "views/selection_notice.h"
#include "views/window_placing.h"

TMsgSelector::TMsgSelector(const TRect& bounds, TScrollBar* aVScrollBar,
                           std::shared_ptr<TMessagesCollection> aCollection, std::int32_t index)
    : TListViewer(bounds, 1, nullptr, aVScrollBar),
      TMessagesCollectionUser(std::move(aCollection)) {
    setRange(collection().messageCount());
    // The range must be set before this test. An index outside it, such as -1 or any index in an
    // empty mailbox, leaves the focus where the base class put it.
    if (index >= 0 && index < range) {
        focusSilently(index);
    }
    growMode = gfGrowHiX | gfGrowHiY;
}

void TMsgSelector::focusSilently(int item) {
    silent = true;
    focusItem(item);
    silent = false;
}

void TMsgSelector::focusItem(int item) {
    TListViewer::focusItem(item);
    if (!silent) {
        announce(this, item);
    }
}

// The list takes the mailbox's new length and keeps its focus on the same message.
void TMsgSelector::followChange(const MailboxChange& change) {
    // Worked out first, while `focused` still counts in the old list; the new range must then be
    // in place before the focus moves.
    const std::int32_t now = collection().indexAfter(change, focused);
    setRange(collection().messageCount());
    focusSilently(now);
    drawView();
}

void TMsgSelector::getText(char* dest, int item, std::size_t capacity) {
    // Tested against the collection itself, since the range is renewed only in the constructor and
    // followChange. A line past the end comes out blank.
    if (item < 0 || item >= collection().messageCount()) {
        copyItemText(dest, {}, capacity);
        return;
    }
    copyItemText(dest, overviewLine(collection().messageAt(item), size.x), capacity);
}

void TMsgSelector::bringUp(WindowKind kind) {
    bringUpWindow(*this, wkOverview, kind, sharedCollection(), focused);
}

void TMsgSelector::handleEvent(TEvent& event) {
    TListViewer::handleEvent(event);
    switch (event.what) {
    case evBroadcast:
        // Notices and mailbox changes are left uncleared for the other views; only the two queries
        // below are cleared, once they are answered.
        if (const SelectionNotice* notice = noticeFor(event, this)) {
            focusSilently(notice->index);
        } else if (const MailboxChange* change = changeFor(event)) {
            followChange(*change);
        } else if (const SelectionNotice* reordered = reorderFor(event)) {
            focusSilently(reordered->index);
            drawView();
        } else if (answerCurrent(event, focused)) {
            clearEvent(event);
        } else if (isQueryFor(event, wkOverview)) {
            owner->select();
            clearEvent(event);
        }
        break;
    case evCommand:
        if (event.message.command == cmHeader) {
            bringUp(wkHeader);
            clearEvent(event);
        } else if (event.message.command == cmViewMessage) {
            bringUp(wkMessage);
            clearEvent(event);
        }
        break;
    case evKeyDown:
        if (event.keyDown.keyCode == kbEnter) {
            bringUp(wkMessage);
            clearEvent(event);
        }
        break;
    default:
        break;
    }
}
