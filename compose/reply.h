#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class MessageInfo;
class TMessagesCollection;
struct BodyLine;

// Which header of the message a reply command answers.
enum class ReplyRecipient { replyTo, sender, author };

// The recipient text of a reply command: the message's Reply-To address, its Sender address
// or its From text; nothing when the message has none.
std::optional<std::string_view> recipientText(const MessageInfo& message, ReplyRecipient which);

// The reply command `which` on message `index`: a message without the header line that the
// command answers gives "The message has no Reply-To: line. Use Reply to Author (Alt-A)." (or
// Sender:); otherwise as replyToRecipient with the recipient text of that line.
void replyToMessage(TMessagesCollection& collection, std::int32_t index, ReplyRecipient which,
                    const std::vector<BodyLine>* body = nullptr);

// Answers message `index` of the collection: resolves the recipient text (absent, or one that
// gives no address or an unsafe one: "Invalid address."), creates the next outgoing file with
// "Subject: Re: " + the subject, the multi-user note and the message quoted (`body` instead of
// the file's body lines when given: the decoded text), and hands it to the editor and the
// distribution script.
void replyToRecipient(TMessagesCollection& collection, std::int32_t index,
                      std::optional<std::string_view> recipient,
                      const std::vector<BodyLine>* body = nullptr);
