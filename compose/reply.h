#pragma once

#include <cstdint>

class MessageInfo;
class TMessagesCollection;

// Which header of the message a reply command answers.
enum class ReplyRecipient { replyTo, sender, author };

// The recipient text of a reply command: the message's Reply-To address, its Sender address
// or its From text; null when the message has none.
const char* recipientText(const MessageInfo& message, ReplyRecipient which);

// Answers message `index` of the collection: resolves the recipient text (null gives "Invalid
// address."), creates the next outgoing file with "Subject: Re: " + the subject, the multi-user
// note and the message quoted, and hands it to the editor and the distribution script.
void replyToMessage(TMessagesCollection& collection, std::int32_t index, const char* recipient);
