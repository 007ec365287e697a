/*
 * Starts a reply in two stages. The first checks that the message has the header line the command
 * answers and picks its text; the second resolves that text to an address and passes it on with
 * the subject and a function that writes the quoted message. Each failure ends in a message box
 * before anything is composed.
 */
#include "compose/reply.h"

#include "compose/composition.h"
#include "compose/header_text.h"
#include "compose/message_writer.h"
#include "compose/recipient.h"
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
    // Reached only with a value that is none of the enumerators.
    return std::nullopt;
}

namespace {

// The line a reply command answers, when the message lacks it; null for the author.
const char* missingLine(const MessageInfo& message, ReplyRecipient which) {
    // Tests for the line, not for a usable address: a line whose text does not resolve passes here
    // and ends in "Invalid address." later. The author has no such test, since Reply to Author is
    // what the message box recommends instead.
    if (which == ReplyRecipient::replyTo && !message.hasReplyToLine())
        return "Reply-To:";
    if (which == ReplyRecipient::sender && !message.hasSenderLine())
        return "Sender:";
    return nullptr;
}

} // namespace

void replyToMessage(TMessagesCollection& collection, std::int32_t index, ReplyRecipient which,
                    const std::vector<BodyLine>* body) {
    const MessageInfo& message = collection.messageAt(index);
    if (const char* line = missingLine(message, which)) {
        messageBox(std::string("The message has no ") + line +
                       " line. Use Reply to Author (Alt-A).",
                   mfError | mfOKButton);
        return;
    }
    replyToRecipient(collection, index, recipientText(message, which), body);
}

void replyToRecipient(TMessagesCollection& collection, std::int32_t index,
                      std::optional<std::string_view> recipient,
                      const std::vector<BodyLine>* body) {
    // An absent recipient takes the same way out as one that does not resolve. The copy into a
    // string supplies the terminating zero that a view does not promise.
    const std::optional<std::string> address =
        recipient ? resolveRecipient(std::string(*recipient).c_str()) : std::nullopt;
    if (!address) {
        messageBox("Invalid address.", mfError | mfOKButton);
        return;
    }
    const std::optional<std::string_view> subject = collection.messageAt(index).subject();
    // The function captures by reference, body and index among the rest, so it may be called only
    // while this call is still running.
    composeMessage(*address, "Re: " + headerTextForFile(subject.value_or("")),
                   [&](std::ostream& out) { writeMessageQuoted(collection, index, out, body); });
}
