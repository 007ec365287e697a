#pragma once

#include "mailbox/block_offsets.h"
#include "mailbox/body_line.h"
#include "mailbox/message_date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One message of an opened mailbox: where it lies in the file, the few header values the
// program shows and orders by, and the lines loaded on demand. Absent texts (the header line
// was not there) are not the same as empty ones.
class MessageInfo {
public:
    static constexpr std::int32_t blockLines = 50;

    MessageInfo() = default;
    MessageInfo(const MessageInfo&) = delete;
    MessageInfo& operator=(const MessageInfo&) = delete;
    MessageInfo(MessageInfo&&) = default;
    MessageInfo& operator=(MessageInfo&&) = default;

    // Every message keeps one record, so the fields are laid out without holes.
    std::int64_t headerOffset = 0;
    // Entry j is the byte position of body line 50 * j; at least one entry.
    BlockOffsets blockOffsets;
    std::int32_t headerLineCount = 0;
    std::int32_t bodyLineCount = 0;
    std::int32_t bodyWidth = 0;
    // The number of the body line held first in loadedBodyLines.
    std::int32_t firstLoadedLine = 0;

    std::optional<std::string> sender;
    std::optional<std::string> from;
    std::optional<std::string> replyTo;
    std::optional<std::string> subject;
    std::optional<std::string> dateText;
    MessageDate date;
    bool urgent = false;
    bool expired = false;

    // Item k is body line firstLoadedLine + k; absent when nothing is loaded or a load ran
    // out of memory.
    std::unique_ptr<std::vector<BodyLine>> loadedBodyLines;
    // Item i is header line i; may hold fewer than headerLineCount lines.
    std::unique_ptr<std::vector<std::string>> loadedHeaderLines;

    void releaseBodyLines();
    void releaseHeaderLines();
};
