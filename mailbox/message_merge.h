#pragma once

#include "mailbox/message_order.h"

#include <cstdint>

class MessageList;
class WorkerPool;

// Gives the records from firstNew on (in file order) their places in the list's order, which
// holds the records before them in `order` (compareMessages): afterwards the list is in the
// order that sortMessages gives all of it. A few new records are sorted among themselves and
// merged in; many are sorted with the others. May throw std::bad_alloc, leaving the order as
// it was.
void mergeNewMessages(MessageList& messages, std::int32_t firstNew, WorkerPool* pool = nullptr,
                      MessageOrder order = MessageOrder::classic);
