#include "compose/message_writer.h"

#include "compose/header_text.h"
#include "compose/line_quoter.h"
#include "compose/message_text.h"
#include "mailbox/messages_collection.h"

void writeMessagePlain(TMessagesCollection& collection, std::int32_t index, std::ostream& out) {
    forEachHeaderLine(collection, index, [&out](std::string_view line) { out << line << '\n'; });
    out << '\n';
    const std::int32_t lines = collection.messageAt(index).bodyLineCount();
    for (std::int32_t line = 0; line < lines; ++line)
        out << loadBodyLineText(collection, index, line) << '\n';
    out << '\n';
}

void writeMessageQuoted(TMessagesCollection& collection, std::int32_t index, std::ostream& out) {
    const MessageInfo& message = collection.messageAt(index);
    out << '\n';
    if (const std::optional<std::string_view> date = message.dateText())
        out << "On " << headerTextForFile(*date) << '\n';
    out << headerTextForFile(message.from().value_or("You")) << " wrote:\n\n";
    const std::int32_t lines = message.bodyLineCount();
    for (std::int32_t line = 0; line < lines; ++line)
        writeQuotedLine(out, loadBodyLineText(collection, index, line));
}
