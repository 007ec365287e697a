/*
 * Keeps a scroller on one message of a mailbox and in step with the mailbox's other views.
 * showMessage() does the switching: it releases the old message, lets the derived class load the
 * new one, then sets limits and position. Ctrl-Left and Ctrl-Right go through step(), which also
 * announces the move; a view that follows such a notice doesn't announce again, so notices don't
 * circle.
 */
#include "views/message_scroller.h"

#include "mailbox/messages_collection.h"
#include "tv/group.h"
#include "tv/keys.h"
#include "views/selection_notice.h"

TMessageScroller::TMessageScroller(const TRect& bounds, TScrollBar* aHScrollBar,
                                   TScrollBar* aVScrollBar,
                                   std::shared_ptr<TMessagesCollection> aCollection,
                                   std::int32_t index, WindowKind aKind)
    : TScroller(bounds, aHScrollBar, aVScrollBar), TMessagesCollectionUser(std::move(aCollection)),
      current(shownIndex(index)), kind_(aKind) {
    growMode = gfGrowHiX | gfGrowHiY;
}

void TMessageScroller::showMessage(std::int32_t i) {
    // mustReload_ lets the derived constructor's first call and reload() through although the
    // index is unchanged.
    if (i == current && !mustReload_) {
        return;
    }
    mustReload_ = false;
    release(collection().messageAt(current));
    current = i;
    const TPoint area = loadCurrent();
    if (owner != nullptr) {
        // Holds back the owner's drawing while limits and position change, so no half-updated
        // state appears. There is no owner yet when the derived constructor calls this.
        owner->lock();
    }
    setLimit(area.x, area.y);
    scrollTo(0, 0);
    if (owner != nullptr) {
        owner->unlock();
    }
    drawView();
}

void TMessageScroller::followChange(const MailboxChange& change) {
    // Asked with the old index, so it must come before `current` moves to the new one.
    const bool again = collection().readAgain(change, current);
    current = collection().indexAfter(change, current);
    if (change.kind() == MailboxChange::Kind::readAnew) {
        reload();
    } else if (again) {
        // The lines and text of the message that was cut short went with its old record.
        release(collection().messageAt(current));
        const TPoint area = loadCurrent();
        // No scrollTo() here, unlike in showMessage(), so the reader keeps the place in the
        // message.
        setLimit(area.x, area.y);
        drawView();
    }
}

void TMessageScroller::reload() {
    mustReload_ = true;
    showMessage(current);
}

void TMessageScroller::releaseAll() {
    for (std::int32_t k = 0; k < collection().messageCount(); ++k) {
        release(collection().messageAt(k));
    }
}

void TMessageScroller::announceSelection() {
    announce(this, current);
}

void TMessageScroller::scrollDraw() {
    const TPoint before = delta;
    TScroller::scrollDraw();
    // TScroller draws by itself when the position changed; this covers the other case, unless
    // drawLock is holding drawing back.
    if (delta == before && drawLock == 0) {
        drawView();
    }
}

void TMessageScroller::setState(std::uint16_t aState, bool enable) {
    TScroller::setState(aState, enable);
    if ((aState & (sfVisible | sfActive | sfSelected)) != 0 && exposed()) {
        setLimit(limit.x, limit.y);
    }
}

void TMessageScroller::step(int by) {
    // Added in 64 bits so the sum can't overflow before the range check. From message 0 a step of
    // -1 gives -1 and nothing happens.
    const std::int64_t target = static_cast<std::int64_t>(current) + by;
    if (target >= 0 && target < collection().messageCount()) {
        showMessage(static_cast<std::int32_t>(target));
        announceSelection();
    }
}

void TMessageScroller::handleEvent(TEvent& event) {
    TScroller::handleEvent(event);
    if (event.what == evBroadcast) {
        if (const SelectionNotice* notice = noticeFor(event, this)) {
            showMessage(notice->index);
        } else if (const MailboxChange* change = changeFor(event)) {
            followChange(*change);
        } else if (const SelectionNotice* reordered = reorderFor(event)) {
            // The same message, at its new place: what was loaded of it stays.
            current = reordered->index;
            drawView();
        } else if (answerCurrent(event, current)) {
            clearEvent(event);
        } else if (isQueryFor(event, kind_)) {
            // Brings the window holding this view to the front; the cleared event tells the sender
            // that such a window exists.
            owner->select();
            clearEvent(event);
        }
    } else if (event.what == evKeyDown) {
        // Taken also at either end, before the horizontal bar, which would page with these keys.
        const std::uint16_t key = event.keyDown.keyCode;
        if (key == kbCtrlLeft || key == kbCtrlRight) {
            step(key == kbCtrlLeft ? -1 : 1);
            clearEvent(event);
        }
    }
}
