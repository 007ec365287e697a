#pragma once

#include "views/message_scroller.h"

// The body of the message window: the lines of the current message, quoted ones in their own
// colour. Only the lines on screen are asked of the mailbox. It carries the window's commands:
// the replies, Overview, Header, Save and Save quoted.
class TBodyView : public TMessageScroller {
public:
    TBodyView(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
              std::shared_ptr<TMessagesCollection> aCollection, std::int32_t index);
    ~TBodyView() override;

    void draw() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;

protected:
    TPoint loadCurrent() override;
    void release(MessageInfo& info) override;

private:
    bool handleCommand(std::uint16_t command);
};
