#include "compose/reply.h"

#include "app/settings.h"
#include "compose/edit_and_distribute.h"
#include "compose/message_writer.h"
#include "compose/outgoing_file.h"
#include "compose/outgoing_head.h"
#include "compose/recipient.h"
#include "compose/write_failure.h"
#include "mailbox/messages_collection.h"
#include "tv/message_box.h"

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
                    std::optional<std::string_view> recipient) {
    const std::optional<std::string> address =
        recipient ? resolveRecipient(std::string(*recipient).c_str()) : std::nullopt;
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
    const std::optional<std::string_view> subject = collection.messageAt(index).subject();
    writeOutgoingHead(file->stream(), "Re: " + std::string(subject.value_or("")));
    writeMessageQuoted(collection, index, file->stream());
    if (!file->close()) {
        reportWriteFailure(std::string(settings.SENDPATH) + fileName);
        return;
    }
    editAndDistribute(*address, fileName);
}
