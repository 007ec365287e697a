#include "compose/reply.h"

#include "compose/edit_and_distribute.h"
#include "compose/message_text.h"
#include "compose/message_writer.h"
#include "compose/outgoing_file.h"
#include "compose/outgoing_head.h"
#include "compose/recipient.h"
#include "mailbox/messages_collection.h"
#include "tv/message_box.h"

#include <string>

const char* recipientText(const MessageInfo& message, ReplyRecipient which) {
    switch (which) {
    case ReplyRecipient::replyTo:
        return headerValue(message, HeaderValue::replyTo);
    case ReplyRecipient::sender:
        return headerValue(message, HeaderValue::sender);
    case ReplyRecipient::author:
        return headerValue(message, HeaderValue::from);
    }
    return nullptr;
}

void replyToMessage(TMessagesCollection& collection, std::int32_t index, const char* recipient) {
    const std::optional<std::string> address = resolveRecipient(recipient);
    if (!address) {
        messageBox("Invalid address.", mfError | mfOKButton);
        return;
    }
    std::string fileName;
    std::unique_ptr<TextFile> file = openOutgoingFile(fileName);
    if (!file) {
        messageBox("Too many mails.", mfError | mfOKButton);
        return;
    }
    const char* subject = headerValue(collection.messageAt(index), HeaderValue::subject);
    writeOutgoingHead(file->stream(), std::string("Re: ") + (subject != nullptr ? subject : ""));
    writeMessageQuoted(collection, index, file->stream());
    file->close();
    editAndDistribute(*address, fileName);
}
