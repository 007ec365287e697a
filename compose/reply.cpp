#include "compose/reply.h"

#include "compose/composition.h"
#include "compose/header_text.h"
#include "compose/message_writer.h"
#include "mailbox/messages_collection.h"

#include <string>

std::optional<std::string_view> recipientText(const MessageInfo& message, ReplyRecipient which) {
    switch (which) {
    case ReplyRecipient::replyTo:
        return message.replyTo();
    case ReplyRecipient::sender:
        return message.sender();
    case ReplyRecipient::author:
        return message.from();
    }
    return std::nullopt;
}

void replyToMessage(TMessagesCollection& collection, std::int32_t index,
                    std::optional<std::string_view> recipient, const std::vector<BodyLine>* body) {
    const std::optional<std::string_view> subject = collection.messageAt(index).subject();
    composeMessage(recipient, "Re: " + headerTextForFile(subject.value_or("")),
                   [&](std::ostream& out) { writeMessageQuoted(collection, index, out, body); });
}
