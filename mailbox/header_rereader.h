#pragma once

#include "mailbox/header_recognizer.h"
#include "mailbox/line_reader.h"

#include <cstdint>

class MessageArena;
class MessageInfo;

// The other half of a scan that runs on several cores: reads the header lines of scanned
// records again from the file, at the positions the scan recorded, and recognises their
// fields. One per worker; records are best given in file order, so that the reads go forward.
class HeaderRereader {
public:
    // The decoder of encoded words in the values may be null.
    HeaderRereader(int descriptor, HeaderDecoder decoder);

    // Fills in the header values of count records from first on, their texts in the arena.
    // Returns how many records are complete: fewer than count when memory ran out.
    std::int32_t recognize(MessageInfo* first, std::int32_t count, MessageArena& arena);

private:
    void recognizeOne(MessageInfo& info, MessageArena& arena);

    LineReader reader_;
    HeaderRecognizer recognizer_;
};
