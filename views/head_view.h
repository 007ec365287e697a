#pragma once

#include "views/message_scroller.h"

// The header window's scroller: every header line of the current message as it stands in the
// mailbox. Overview and View message bring up the mailbox's other windows.
class THeadView : public TMessageScroller {
public:
    THeadView(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
              std::shared_ptr<TMessagesCollection> aCollection, std::int32_t index);
    ~THeadView() override;

    void draw() override;
    void handleEvent(TEvent& event) override;

protected:
    TPoint loadCurrent() override;
    void release(MessageInfo& info) override;
};
