#pragma once

#include "tv/window.h"
#include "views/messages_collection_user.h"

class TBodyView;
class TShortHeaderView;

// The message window: the five-row header strip above the scrollable body, in a blue window at
// least 13 rows high.
class TMsgWindow : public TWindow, public TMessagesCollectionUser {
public:
    static constexpr int minHeight = 13;

    TMsgWindow(const TRect& bounds, short aNumber, std::shared_ptr<TMessagesCollection> aCollection,
               std::int32_t index);

    void sizeLimits(TPoint& min, TPoint& max) override;
    void shutDown() override;

    // Owned by the window as subviews.
    TBodyView* body = nullptr;
    TShortHeaderView* headerStrip = nullptr;
};
