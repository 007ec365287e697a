/*
 * Builds a framed gray window around one header view and its two scroll bars.
 */
#include "views/head_window.h"

#include "mailbox/messages_collection.h"
#include "tv/scroll_bar.h"
#include "views/head_view.h"

// The title is read from aCollection before the second base moves it away; from then on
// sharedCollection() must be used.
THeadWindow::THeadWindow(const TRect& bounds, short aNumber,
                         std::shared_ptr<TMessagesCollection> aCollection, std::int32_t index)
    : TWindow(bounds, aCollection->fileName(), aNumber),
      TMessagesCollectionUser(std::move(aCollection)) {
    palette = wpGrayWindow;
    options |= ofTileable;
    TScrollBar* vBar = standardScrollBar(*this, sbVertical | sbHandleKeyboard);
    TScrollBar* hBar = standardScrollBar(*this, sbHorizontal | sbHandleKeyboard);
    TRect inside = getExtent();
    inside.grow(-1, -1);
    headView = insert(std::make_unique<THeadView>(inside, hBar, vBar, sharedCollection(), index));
}

void THeadWindow::shutDown() {
    // The base class destroys the subviews, so the pointer is dropped first.
    headView = nullptr;
    TWindow::shutDown();
}
