/*
 * Gives the text of message lines, loading them first and falling back on a fixed notice when the
 * load brought nothing. Body lines are looked up by their number in the message, header lines are
 * handed on in one pass.
 */
#include "compose/message_text.h"

#include "mailbox/messages_collection.h"

const BodyLine* loadedBodyLine(const MessageInfo& message, std::int32_t line) {
    const std::vector<BodyLine>* loaded = message.loadedBodyLines();
    const std::int64_t item = std::int64_t{line} - message.firstLoadedLine();
    if (loaded == nullptr || item < 0 || item >= static_cast<std::int64_t>(loaded->size()))
        return nullptr;
    return &(*loaded)[static_cast<std::size_t>(item)];
}

std::string_view loadBodyLineText(TMessagesCollection& collection, std::int32_t index,
                                  std::int32_t line) {
    collection.loadBodyLines(index, line, line);
    // While memory is low a load does nothing, so what is loaded need not hold the line.
    const BodyLine* loaded = loadedBodyLine(collection.messageAt(index), line);
    return loaded != nullptr ? std::string_view(loaded->text) : outOfMemoryLine;
}

void forEachHeaderLine(TMessagesCollection& collection, std::int32_t index,
                       const std::function<void(std::string_view)>& write) {
    collection.loadHeaderLines(index);
    const HeaderLines* loaded = collection.messageAt(index).loadedHeaderLines();
    if (loaded == nullptr) {
        write(outOfMemoryLine);
        return;
    }
    for (std::string_view line : *loaded)
        write(line);
}
