#include "mailbox/mailbox_scanner.h"

#include "app/text_helpers.h"
#include "mailbox/decimal_number.h"
#include "mailbox/header_fields.h"
#include "mailbox/line_reader.h"
#include "mailbox/message_info.h"
#include "mailbox/message_list.h"

#include <cstring>
#include <limits>
#include <string_view>

namespace {

constexpr std::int32_t countLimit = std::numeric_limits<std::int32_t>::max();
constexpr char contentLength[] = "Content-Length: ";

} // namespace

MailboxScanner::MailboxScanner(LineReader& reader, LowMemoryTest lowMemoryTest)
    : reader_(reader), lowMemoryTest_(lowMemoryTest) {}

void MailboxScanner::scan(MessageList& messages) {
    while (!reader_.failed() && !lowMemoryTest_()) {
        scanMessage(messages);
    }
}

void MailboxScanner::scanMessage(MessageList& messages) {
    MessageInfo info;
    std::int64_t remaining = scanHeader(info);
    if (remaining == 0) {
        return;
    }
    scanBody(info, remaining, messages);
    info.setHeaderValues(values_, messages.arena());
    messages.append(std::move(info));
}

std::int64_t MailboxScanner::scanHeader(MessageInfo& info) {
    std::int64_t remaining = 0;
    bool seen = false;
    std::int64_t start = 0;
    headerLength_ = 0;
    headerText_[0] = '\0';
    headerLineCount_ = 0;
    values_.clear();
    while (!reader_.failed() && !lowMemoryTest_()) {
        if (!seen) {
            start = reader_.position();
        }
        std::string_view piece = reader_.readPiece();
        if (!piece.empty()) {
            std::memcpy(line_, piece.data(), piece.size());
        }
        line_[piece.size()] = '\0';
        trimRight(line_);
        if (line_[0] == '\0') {
            if (seen) {
                break;
            }
            continue;
        }
        if (!seen) {
            seen = true;
        }
        takeHeaderLine(remaining);
        if (headerLineCount_ == countLimit) {
            break;
        }
    }
    info.setHeader(seen ? start : 0, headerLineCount_);
    return remaining;
}

void MailboxScanner::takeHeaderLine(std::int64_t& remaining) {
    ++headerLineCount_;
    std::size_t length = std::strlen(line_);
    if (line_[0] == ' ' || line_[0] == '\t') {
        std::size_t room = headerTextLimit - headerLength_;
        std::size_t taken = length < room ? length : room;
        std::memcpy(headerText_ + headerLength_, line_, taken);
        headerLength_ += taken;
    } else {
        std::memcpy(headerText_, line_, length);
        headerLength_ = length;
    }
    headerText_[headerLength_] = '\0';
    if (hasPrefix(headerText_, contentLength)) {
        std::string_view number(headerText_ + sizeof contentLength - 1,
                                headerLength_ - (sizeof contentLength - 1));
        remaining = readDecimal(number);
    }
    recognizeHeaderField(values_, headerText_, line_);
}

void MailboxScanner::scanBody(MessageInfo& info, std::int64_t remaining, MessageList& messages) {
    blockPositions_.clear();
    std::int32_t bodyLineCount = 0;
    std::int32_t bodyWidth = 0;
    std::int32_t untilBlock = 0; // lines left before the next block begins
    while (!reader_.failed() && remaining > 0 && bodyLineCount < countLimit) {
        if (untilBlock == 0) {
            blockPositions_.push_back(reader_.position());
            untilBlock = MessageInfo::blockLines;
        }
        --untilBlock;
        std::string_view piece = reader_.readPiece();
        if (reader_.failed()) {
            break;
        }
        ++bodyLineCount;
        // The text without its carriage return, and one byte for the line end.
        auto k = static_cast<std::int32_t>(piece.size());
        if (piece.empty() || piece.back() != '\r') {
            ++k;
        }
        remaining -= k;
        if (k - 1 > bodyWidth) {
            bodyWidth = k - 1;
        }
    }
    std::size_t entries =
        static_cast<std::size_t>((bodyLineCount - 1) / MessageInfo::blockLines + 1);
    if (blockPositions_.size() < entries) {
        // A body that had no line still gets its one entry, which nothing reads.
        blockPositions_.push_back(reader_.position());
    }
    info.setBody(bodyLineCount, bodyWidth, blockPositions_.data(), messages.arena());
}
