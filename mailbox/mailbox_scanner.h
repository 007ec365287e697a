#pragma once

#include "mailbox/header_values.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class LineReader;
class MessageInfo;
class MessageList;

// Splits a mailbox file into messages by their "Content-Length: " numbers, hands every header
// line to the header-field recognition and records where each message and each block of 50
// body lines lies. Keeps no message text.
class MailboxScanner {
public:
    using LowMemoryTest = bool (*)();

    static constexpr std::size_t headerTextLimit = 2559;

    MailboxScanner(LineReader& reader, LowMemoryTest lowMemoryTest);

    // Appends every complete message in file order. Stops at the end of the file, or after
    // the message during whose header memory ran low.
    void scan(MessageList& messages);

private:
    // Reads one message and appends it unless it has no body length and is dropped.
    void scanMessage(MessageList& messages);
    // Returns the body length the header gave (0 when none).
    std::int64_t scanHeader(MessageInfo& info);
    void scanBody(MessageInfo& info, std::int64_t remaining, MessageList& messages);
    void takeHeaderLine(std::int64_t& remaining);

    LineReader& reader_;
    LowMemoryTest lowMemoryTest_;
    char line_[512] = {};
    char headerText_[headerTextLimit + 1] = {};
    std::size_t headerLength_ = 0;
    std::int32_t headerLineCount_ = 0;
    HeaderValues values_;
    // Reused for every message, so that the body loop allocates only when it grows.
    std::vector<std::int64_t> blockPositions_;
};
