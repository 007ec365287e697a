/*
 * Finds the first match in one message's body, starting at a given line and byte. A plain body is
 * read piece by piece from the file through a reader kept between calls, while a MIME message is
 * decoded whole and its lines are searched in memory. Either way the line number in the result
 * counts from the body's first line.
 */
#include "search/message_body_search.h"

#include "mailbox/body_line.h"
#include "mailbox/line_reader.h"
#include "mailbox/messages_collection.h"
#include "mime/message_decoder.h"

namespace {

constexpr std::size_t readerBytes = 64 * 1024;

} // namespace

MessageBodySearch::MessageBodySearch(const TMessagesCollection& mailbox, const TextPattern& pattern,
                                     TextCells cells)
    : mailbox_(mailbox), pattern_(pattern), cells_(cells) {}

MessageBodySearch::~MessageBodySearch() = default;

std::optional<FoundPlace> MessageBodySearch::find(std::int32_t index, std::int32_t line,
                                                  std::size_t from) {
    if (index < 0 || index >= mailbox_.messageCount() || pattern_.empty()) {
        return std::nullopt;
    }
    if (mailbox_.messageAt(index).mime()) {
        return findDecoded(mailbox_, pattern_, cells_, index, line, from);
    }
    return findInLines(index, line, from);
}

std::optional<FoundPlace> MessageBodySearch::findInLines(std::int32_t index, std::int32_t line,
                                                         std::size_t from) {
    const MessageInfo& info = mailbox_.messageAt(index);
    if (line < 0 || line >= info.bodyLineCount() || mailbox_.descriptor() < 0) {
        return std::nullopt;
    }
    // Made at the first plain body and reused; since every call moves its position, one object
    // must not serve two threads at once.
    if (!reader_) {
        reader_ = std::make_unique<LineReader>(mailbox_.descriptor(), readerBytes);
    }
    const std::int32_t block = line / MessageInfo::blockLines;
    reader_->seek(info.blockOffset(block));
    for (std::int32_t k = block * MessageInfo::blockLines; k < info.bodyLineCount(); ++k) {
        const std::string_view piece = reader_->readPiece();
        if (reader_->failed()) {
            break; // the file shrank: the lines left are empty
        }
        if (k < line) {
            continue;
        }
        const std::string_view text = trimmedRight(piece);
        // The byte offset belongs to the starting line alone; later lines are searched from their
        // beginning.
        const std::size_t start = k == line ? from : 0;
        // The offset may lie beyond the trimmed text, which then has nothing left to search.
        if (start > text.size()) {
            continue;
        }
        if (auto match = pattern_.findIn(text, start)) {
            return FoundPlace{index, true, k, *match};
        }
    }
    return std::nullopt;
}

std::optional<FoundPlace> MessageBodySearch::findDecoded(const TMessagesCollection& mailbox,
                                                         const TextPattern& pattern,
                                                         TextCells cells, std::int32_t index,
                                                         std::int32_t line, std::size_t from) {
    // Uses no reader and no state of an object, so BodyPass can call it from its workers.
    const std::optional<DecodedMessage> decoded =
        MessageDecoder::forMessage(mailbox, index, cells).decode();
    if (!decoded || line < 0) {
        return std::nullopt;
    }
    for (std::size_t k = static_cast<std::size_t>(line); k < decoded->lines.size(); ++k) {
        const std::string& text = decoded->lines[k].text;
        const std::size_t start = k == static_cast<std::size_t>(line) ? from : 0;
        if (start > text.size()) {
            continue;
        }
        if (auto match = pattern.findIn(text, start)) {
            return FoundPlace{index, true, static_cast<std::int32_t>(k), *match};
        }
    }
    return std::nullopt;
}
