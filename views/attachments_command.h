#pragma once

#include "mime/decoded_message.h"

#include <cstdint>
#include <vector>

class TMessagesCollection;

// The Attachments command of the message window: the message's parts in a dialog, and the one
// chosen saved into a file (saveAttachment).
void runAttachments(const TMessagesCollection& mailbox, std::int32_t index,
                    std::vector<MessagePart> parts);
