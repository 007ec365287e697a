#pragma once

#include "tv/view.h"
#include "views/messages_collection_user.h"

// The five rows at the top of the message window: the message's place in the mailbox with its
// flags, then who sent it, who wrote it, when, and its subject. It follows the notices of the
// mailbox's other views.
class TShortHeaderView : public TView, public TMessagesCollectionUser {
public:
    static constexpr int rows = 5;

    TShortHeaderView(const TRect& bounds, std::shared_ptr<TMessagesCollection> aCollection,
                     std::int32_t index);

    void draw() override;
    void handleEvent(TEvent& event) override;

    std::int32_t current = 0;
    // The message window shows the file's own lines: the first row ends with "Raw".
    bool raw = false;
};
