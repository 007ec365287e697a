#include "mailbox/header_rereader.h"

#include "mailbox/message_info.h"

#include <new>

namespace {

constexpr std::size_t rereadBufferSize = 128 * 1024;

} // namespace

HeaderRereader::HeaderRereader(int descriptor, HeaderDecoder decoder)
    : reader_(descriptor, rereadBufferSize), recognizer_(decoder) {}

std::int32_t HeaderRereader::recognize(MessageInfo* first, std::int32_t count,
                                       MessageArena& arena) {
    std::int32_t i = 0;
    std::int32_t covered = 0; // records whose headers the current read ahead takes in
    try {
        for (; i < count; ++i) {
            if (i >= covered) {
                // One read for the headers that lie close together, none for the bodies
                // between headers that lie far apart.
                std::int64_t start = first[i].headerOffset();
                covered = i + 1;
                while (covered < count && first[covered].blockOffset(0) - start <=
                                              static_cast<std::int64_t>(rereadBufferSize / 2)) {
                    ++covered;
                }
                reader_.limitReadAhead(first[covered - 1].blockOffset(0));
            }
            recognizeOne(first[i], arena);
        }
    } catch (const std::bad_alloc&) {
    }
    return i;
}

void HeaderRereader::recognizeOne(MessageInfo& info, MessageArena& arena) {
    reader_.seekKeepingBuffer(info.headerOffset());
    recognizer_.start();
    for (std::int32_t line = 0; line < info.headerLineCount(); ++line) {
        std::string_view text = HeaderRecognizer::lineOf(reader_.readPiece());
        // An empty line where the scan found a header line: the file changed since.
        if (reader_.failed() || text.empty()) {
            break;
        }
        recognizer_.takeLine(text);
    }
    info.setHeaderValues(recognizer_.finish(), arena);
}
