#include "views/msg_selector_window.h"

#include "mailbox/messages_collection.h"
#include "tv/dialog.h"
#include "tv/scroll_bar.h"
#include "views/msg_selector.h"

TMsgSelectorWindow::TMsgSelectorWindow(const TRect& bounds, short aNumber,
                                       std::shared_ptr<TMessagesCollection> aCollection,
                                       std::int32_t index)
    : TWindow(bounds, aCollection->fileName(), aNumber),
      TMessagesCollectionUser(std::move(aCollection)) {
    options |= ofTileable;
    TScrollBar* bar = standardScrollBar(*this, sbVertical | sbHandleKeyboard);
    TRect inside = getExtent();
    inside.grow(-1, -1);
    selector = insert(std::make_unique<TMsgSelector>(inside, bar, sharedCollection(), index));
}

const TPalette& TMsgSelectorWindow::getPalette() const {
    return TDialog::grayDialogPalette();
}

// A click on a line of an inactive overview both brings the window forward and focuses the
// line, as users of mail programs expect; elsewhere the first click only selects the window.
void TMsgSelectorWindow::handleEvent(TEvent& event) {
    if (event.what == evMouseDown && !getState(sfSelected) && selector != nullptr &&
        selector->containsMouse(event)) {
        select();
    }
    TWindow::handleEvent(event);
}

void TMsgSelectorWindow::shutDown() {
    selector = nullptr;
    TWindow::shutDown();
}
