/*
 * Stacks a fixed header strip on a scrolling body inside one window, both opened at the same
 * message and kept together afterwards by selection notices.
 */
#include "views/msg_window.h"

#include "mailbox/messages_collection.h"
#include "tv/scroll_bar.h"
#include "views/body_view.h"
#include "views/short_header_view.h"

#include <algorithm>

TMsgWindow::TMsgWindow(const TRect& bounds, short aNumber,
                       std::shared_ptr<TMessagesCollection> aCollection, std::int32_t index)
    : TWindow(bounds, aCollection->fileName(), aNumber),
      TMessagesCollectionUser(std::move(aCollection)) {
    options |= ofTileable;
    TRect inside = getExtent();
    inside.grow(-1, -1);
    TRect bodyArea = inside;
    // In a window 13 rows high the frame leaves rows 1 to 11: the strip takes 1 to 5 and the body
    // 6 to 11.
    bodyArea.a.y += TShortHeaderView::rows;
    TScrollBar* vBar = standardScrollBar(*this, sbVertical | sbHandleKeyboard);
    TScrollBar* hBar = standardScrollBar(*this, sbHorizontal | sbHandleKeyboard);
    body = insert(std::make_unique<TBodyView>(bodyArea, hBar, vBar, sharedCollection(), index));
    TRect stripArea(inside.a.x, inside.a.y, inside.b.x, inside.a.y + TShortHeaderView::rows);
    headerStrip = insert(std::make_unique<TShortHeaderView>(stripArea, sharedCollection(), index));
}

void TMsgWindow::sizeLimits(TPoint& min, TPoint& max) {
    TWindow::sizeLimits(min, max);
    // Only raises the base class's minimum, so a larger one stands.
    min.y = std::max(min.y, minHeight);
}

void TMsgWindow::shutDown() {
    body = nullptr;
    headerStrip = nullptr;
    TWindow::shutDown();
}
