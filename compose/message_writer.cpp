/*
 * Turns a message into text, either plain or as a quotation. Both writers take the body through
 * one helper, which chooses between the caller's lines and those loaded from the mailbox; they
 * differ in the head they write and in what they do with each line.
 */
#include "compose/message_writer.h"

#include "compose/header_text.h"
#include "compose/line_quoter.h"
#include "compose/message_text.h"
#include "mailbox/messages_collection.h"

#include <functional>

namespace {

// Hands each body line's text to `write`: the given lines, else the file's, loaded one by one.
void forEachBodyLine(TMessagesCollection& collection, std::int32_t index,
                     const std::vector<BodyLine>* body,
                     const std::function<void(std::string_view)>& write) {
    // Only null selects the mailbox's lines; an empty vector gives a message without body lines.
    if (body != nullptr) {
        for (const BodyLine& line : *body)
            write(line.text);
        return;
    }
    const std::int32_t lines = collection.messageAt(index).bodyLineCount();
    // Each text is handed on before the next load, which ends its validity.
    for (std::int32_t line = 0; line < lines; ++line)
        write(loadBodyLineText(collection, index, line));
}

} // namespace

void writeMessagePlain(TMessagesCollection& collection, std::int32_t index, std::ostream& out,
                       const std::vector<BodyLine>* body) {
    forEachHeaderLine(collection, index, [&out](std::string_view line) { out << line << '\n'; });
    out << '\n';
    forEachBodyLine(collection, index, body,
                    [&out](std::string_view line) { out << line << '\n'; });
    out << '\n';
}

void writeMessageQuoted(TMessagesCollection& collection, std::int32_t index, std::ostream& out,
                        const std::vector<BodyLine>* body) {
    const MessageInfo& message = collection.messageAt(index);
    out << '\n';
    if (const std::optional<std::string_view> date = message.dateText())
        out << "On " << headerTextForFile(*date) << '\n';
    out << headerTextForFile(message.shownFrom().value_or("You")) << " wrote:\n\n";
    // An empty body line still gives one quoted line, and a long one may give several.
    forEachBodyLine(collection, index, body,
                    [&out](std::string_view line) { writeQuotedLine(out, line); });
}
