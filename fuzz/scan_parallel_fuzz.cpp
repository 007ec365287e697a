// libFuzzer target: any bytes as a mailbox file, scanned on the calling thread alone and with
// helpers that recognise the header fields of small pieces of records. Both must give the
// same records: the same messages in the same order, each with the same positions, counts,
// texts (as in the file and decoded), date and flags. The number of helpers and the size of the
// pieces come from the input's last byte, which stays part of the mailbox too.

#include "fuzz_check.h"
#include "mailbox/messages_collection.h"
#include "memory_file.h"
#include "mime/encoded_words.h"

#include <cstddef>
#include <cstdint>

namespace {

void requireSameRecord(const MessageInfo& alone, const MessageInfo& helped) {
    require(helped.headerOffset() == alone.headerOffset(), "the same header offset");
    require(helped.headerLineCount() == alone.headerLineCount(), "the same header line count");
    require(helped.bodyLineCount() == alone.bodyLineCount(), "the same body line count");
    require(helped.bodyWidth() == alone.bodyWidth(), "the same body width");
    require(helped.blockCount() == alone.blockCount(), "the same blocks");
    for (std::int32_t block = 0; block < alone.blockCount(); ++block) {
        require(helped.blockOffset(block) == alone.blockOffset(block), "the same block offsets");
    }
    for (std::size_t t = 0; t < headerTextCount; ++t) {
        const auto which = static_cast<HeaderText>(t);
        require(helped.text(which) == alone.text(which), "the same header texts");
        require(helped.shownText(which) == alone.shownText(which), "the same shown texts");
        require(helped.decoded(which) == alone.decoded(which), "the same decoded marks");
    }
    require(helped.date() == alone.date(), "the same date");
    require(helped.urgent() == alone.urgent(), "the same urgent mark");
    require(helped.expired() == alone.expired(), "the same expired mark");
    require(helped.mime() == alone.mime(), "the same MIME mark");
    require(helped.hasReplyToLine() == alone.hasReplyToLine(), "the same Reply-To: mark");
    require(helped.hasSenderLine() == alone.hasSenderLine(), "the same Sender: mark");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const MemoryFile file(data, size);
    if (!file.valid() || size == 0) {
        return 0;
    }
    const std::uint8_t choice = data[size - 1];
    const unsigned helpers = 1 + choice % 3;
    const std::uint32_t piece = 1u << (choice / 3 % 4);
    const TMessagesCollection alone(file.path(), TMessagesCollection::memoryNeverLow,
                                    &EncodedWords::decode, 0);
    const TMessagesCollection helped(file.path(), TMessagesCollection::memoryNeverLow,
                                     &EncodedWords::decode, helpers, nullptr, piece);
    require(helped.messageCount() == alone.messageCount(), "the same number of messages");
    for (std::int32_t i = 0; i < alone.messageCount(); ++i) {
        requireSameRecord(alone.messageAt(i), helped.messageAt(i));
    }
    return 0;
}
