#pragma once

#include <cstdint>

typedef struct _GMimeMessage GMimeMessage;

// GMime's tree of one message of the mailbox file, parsed from its byte range through a
// MailboxStream: part contents stay in the file, where the parser found them.
class ParsedMessage {
public:
    ParsedMessage(int descriptor, std::int64_t start, std::int64_t end);
    ~ParsedMessage();
    ParsedMessage(const ParsedMessage&) = delete;
    ParsedMessage& operator=(const ParsedMessage&) = delete;

    // Null when the parser gave no message.
    GMimeMessage* message() const { return message_; }

private:
    GMimeMessage* message_ = nullptr;
};
