#pragma once

#include "mime/html_text.h"
#include "search/found_place.h"
#include "search/text_pattern.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

class LineReader;
class TMessagesCollection;

// Find in one message's body as the message window shows it: a MIME message's decoded text,
// any other message's lines of the file (pieces of at most 510 characters, trailing blanks
// cut). For the messages near the start of a search and for going on within a message; it
// reads with a reader of its own, so the windows' loaded lines stay as they are.
class MessageBodySearch {
public:
    MessageBodySearch(const TMessagesCollection& mailbox, const TextPattern& pattern,
                      TextCells cells);
    ~MessageBodySearch();

    // The first match in the body of message `index` at or after byte `from` of line `line`.
    std::optional<FoundPlace> find(std::int32_t index, std::int32_t line = 0, std::size_t from = 0);
    // The same in a MIME message's decoded text; safe beside other searches of the mailbox.
    static std::optional<FoundPlace> findDecoded(const TMessagesCollection& mailbox,
                                                 const TextPattern& pattern, TextCells cells,
                                                 std::int32_t index, std::int32_t line = 0,
                                                 std::size_t from = 0);

private:
    std::optional<FoundPlace> findInLines(std::int32_t index, std::int32_t line, std::size_t from);

    const TMessagesCollection& mailbox_;
    const TextPattern& pattern_;
    TextCells cells_;
    std::unique_ptr<LineReader> reader_;
};
