/*
 * Asks for an order, sorts the shared collection and then broadcasts the change, so that the
 * windows on that mailbox can follow.
 */
#include "app/order_command.h"

#include "app/order_dialog.h"
#include "mailbox/messages_collection.h"
#include "tv/desktop.h"
#include "tv/program.h"
#include "views/current_message.h"
#include "views/mail_commands.h"
#include "views/selection_notice.h"

#include <memory>
#include <new>

void chooseOrder(TProgram& application, TView* front) {
    const std::optional<CurrentMessage> at = currentMessageOf(front);
    if (!at) {
        return;
    }
    TMessagesCollection& mailbox = *at->collection;
    std::unique_ptr<TOrderDialog> dialog =
        application.validView(std::make_unique<TOrderDialog>(mailbox.order()));
    if (!dialog) {
        return;
    }
    TGroup* host = TProgram::deskTop != nullptr ? static_cast<TGroup*>(TProgram::deskTop)
                                                : static_cast<TGroup*>(&application);
    // Choosing the order already in use ends here, without sorting or a broadcast.
    if (host->execView(dialog.get()) != cmOK || dialog->order() == mailbox.order()) {
        return;
    }
    // Read now, because the dialog is freed before the sorting starts.
    const MessageOrder order = dialog->order();
    dialog.reset();
    std::int32_t index = 0;
    try {
        // Takes the current message's old index and returns the index to announce in the notice.
        index = mailbox.reorder(order, at->index);
    } catch (const std::bad_alloc&) {
        application.outOfMemory();
        return;
    }
    SelectionNotice notice{&mailbox, nullptr, index};
    message(TProgram::deskTop, evBroadcast, cmMessagesReordered, &notice);
}
