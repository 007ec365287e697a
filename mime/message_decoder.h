#pragma once

#include "mime/decoded_message.h"
#include "mime/html_text.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class TMessagesCollection;

// A MIME message of an opened mailbox as a user reads it, decoded from its own byte range of
// the file each time it is asked for (the file is read with pread and never copied whole):
// its text, with text/plain parts decoded and converted to UTF-8, HTML parts as text, an
// alternative by its plain part (else its HTML part), attached messages by their From, Date
// and Subject lines and their text, and every other part as one line "[n] type/subtype  name
// size"; and the list of its parts with their decoded bytes. Parts nested deeper than 32 are
// left out, with a line that says so.
class MessageDecoder {
public:
    static constexpr int depthLimit = 32;
    static constexpr std::string_view deepNote = "[Parts nested deeper than 32 are not shown]";

    // The message of bytes [start, end) of the open file; HTML is wrapped by `cells`.
    MessageDecoder(int descriptor, std::int64_t start, std::int64_t end, TextCells cells);
    // Message `index` of the collection, from its first header line to its body's end.
    static MessageDecoder forMessage(const TMessagesCollection& collection, std::int32_t index,
                                     TextCells cells);

    // The text and the parts; nothing when the file holds no message there any more. May
    // throw std::bad_alloc.
    std::optional<DecodedMessage> decode() const;
    // Hands the decoded bytes of part `number` to sink, in order (false from it stops). The
    // count of the bytes handed on; -1 when the message has no such part or the sink stopped.
    std::int64_t writePart(std::int32_t number,
                           const std::function<bool(std::string_view)>& sink) const;

private:
    int descriptor_;
    std::int64_t start_;
    std::int64_t end_;
    TextCells cells_;
};
