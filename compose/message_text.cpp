#include "compose/message_text.h"

#include "mailbox/messages_collection.h"

namespace {

const char* textOf(const std::optional<std::string>& value) {
    return value ? value->c_str() : nullptr;
}

} // namespace

const char* headerValue(const MessageInfo& message, HeaderValue which) {
    switch (which) {
    case HeaderValue::sender:
        return textOf(message.sender);
    case HeaderValue::from:
        return textOf(message.from);
    case HeaderValue::replyTo:
        return textOf(message.replyTo);
    case HeaderValue::subject:
        return textOf(message.subject);
    case HeaderValue::dateText:
        return textOf(message.dateText);
    }
    return nullptr;
}

std::int32_t bodyLineCountOf(const MessageInfo& message) {
    return message.bodyLineCount;
}

std::string_view loadBodyLineText(TMessagesCollection& collection, std::int32_t index,
                                  std::int32_t line) {
    collection.loadBodyLines(index, line, line);
    const MessageInfo& message = collection.messageAt(index);
    // While memory is low a load does nothing, so what is loaded need not hold the line.
    const std::int64_t item = std::int64_t{line} - message.firstLoadedLine;
    if (!message.loadedBodyLines || item < 0 ||
        item >= static_cast<std::int64_t>(message.loadedBodyLines->size()))
        return outOfMemoryLine;
    return (*message.loadedBodyLines)[static_cast<std::size_t>(item)].text;
}

void forEachHeaderLine(TMessagesCollection& collection, std::int32_t index,
                       const std::function<void(std::string_view)>& write) {
    collection.loadHeaderLines(index);
    const MessageInfo& message = collection.messageAt(index);
    if (!message.loadedHeaderLines) {
        write(outOfMemoryLine);
        return;
    }
    for (const std::string& line : *message.loadedHeaderLines)
        write(line);
}
