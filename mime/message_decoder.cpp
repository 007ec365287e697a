/*
 * Turns one byte range of the mailbox file into either a readable message or the bytes of a single
 * part. Both decode and writePart parse the range afresh and run a PartWalker over the tree, so
 * the numbers in decode's part list are the ones writePart accepts while those bytes stay the
 * same.
 */
#include "mime/message_decoder.h"

#include "mailbox/messages_collection.h"
#include "mime/parsed_message.h"
#include "mime/part_content.h"
#include "mime/part_walker.h"

MessageDecoder::MessageDecoder(int descriptor, std::int64_t start, std::int64_t end,
                               TextCells cells)
    : descriptor_(descriptor), start_(start), end_(end), cells_(cells) {}

MessageDecoder MessageDecoder::forMessage(const TMessagesCollection& collection, std::int32_t index,
                                          TextCells cells) {
    return MessageDecoder(collection.descriptor(), collection.messageAt(index).headerOffset(),
                          collection.messageEnd(index), cells);
}

std::optional<DecodedMessage> MessageDecoder::decode() const {
    ParsedMessage parsed(descriptor_, start_, end_);
    if (parsed.message() == nullptr) {
        return std::nullopt;
    }
    PartWalker walker(cells_);
    walker.walk(parsed.message());
    return walker.result();
}

std::int64_t MessageDecoder::writePart(std::int32_t number,
                                       const std::function<bool(std::string_view)>& sink) const {
    // PartWalker takes only a number above 0 as a search; 0 would make it build text instead.
    if (number <= 0) {
        return -1;
    }
    // Must outlive the walker's use: found() points into this tree.
    ParsedMessage parsed(descriptor_, start_, end_);
    PartWalker walker(number);
    walker.walk(parsed.message());
    if (walker.found() == nullptr) {
        return -1;
    }
    return PartContent::decode(walker.found(), sink);
}
