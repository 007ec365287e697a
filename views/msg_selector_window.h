#pragma once

#include "tv/window.h"
#include "views/messages_collection_user.h"

class TMsgSelector;

// The overview window: the list of a mailbox's messages, in the dialog colours, with a
// vertical scroll bar on its right edge.
class TMsgSelectorWindow : public TWindow, public TMessagesCollectionUser {
public:
    TMsgSelectorWindow(const TRect& bounds, short aNumber,
                       std::shared_ptr<TMessagesCollection> aCollection, std::int32_t index);

    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    void shutDown() override;

    // Owned by the window as a subview.
    TMsgSelector* selector = nullptr;
};
