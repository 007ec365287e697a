#pragma once

#include "tv/window.h"
#include "views/messages_collection_user.h"

class THeadView;

// The header window: the current message's whole header in a gray window.
class THeadWindow : public TWindow, public TMessagesCollectionUser {
public:
    THeadWindow(const TRect& bounds, short aNumber,
                std::shared_ptr<TMessagesCollection> aCollection, std::int32_t index);

    void shutDown() override;

    // Owned by the window as a subview.
    THeadView* headView = nullptr;
};
