/*
 * Shows the orders as radio buttons and translates between button number and MessageOrder by a
 * plain cast, so the list of names and the enumeration must keep the same sequence.
 */
#include "app/order_dialog.h"

#include "tv/button.h"
#include "tv/radio_buttons.h"

#include <cstdint>

namespace {

// In the order of MessageOrder.
const std::vector<std::string> orderNames = {"~C~lassic (urgent, sender, subject, date)",
                                             "Date, ~n~ewest first",
                                             "Date, ~o~ldest first",
                                             "~S~ubject, then date",
                                             "~A~uthor (From), then date",
                                             "As in the ~f~ile"};

} // namespace

TOrderDialog::TOrderDialog(MessageOrder current) : TDialog(TRect(0, 0, 52, 13), "Order") {
    options |= ofCentered;
    // Rows 2 to 7 hold the six names; another order needs a taller rectangle.
    orders_ = new TRadioButtons(TRect(3, 2, 49, 8), orderNames);
    insert(orders_);
    insert(new TButton(TRect(12, 9, 22, 11), "O~K~", cmOK, bfDefault));
    insert(new TButton(TRect(30, 9, 40, 11), "Cancel", cmCancel, bfNormal));
    // The button group takes its value as a 32-bit number: 1 selects the second button, newest
    // first.
    auto value = static_cast<std::uint32_t>(current);
    orders_->setData(&value);
    orders_->select();
}

MessageOrder TOrderDialog::order() const {
    // A number beyond the names falls back to classic.
    return orders_->value < orderNames.size() ? static_cast<MessageOrder>(orders_->value)
                                              : MessageOrder::classic;
}
