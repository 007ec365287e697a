#pragma once

#include "mailbox/message_order.h"
#include "tv/dialog.h"

class TRadioButtons;

// Order's dialog: the orders a mailbox can show its messages in, as radio buttons, the
// mailbox's own order chosen at first.
class TOrderDialog : public TDialog {
public:
    explicit TOrderDialog(MessageOrder current);

    MessageOrder order() const;

private:
    TRadioButtons* orders_;
};
