#include "mailbox/mailbox_scanner.h"

#include "mailbox/decimal_number.h"
#include "mailbox/line_end_search.h"
#include "mailbox/message_info.h"
#include "mailbox/message_list.h"

#include <bit>
#include <cstring>
#include <limits>

namespace {

constexpr std::int32_t countLimit = std::numeric_limits<std::int32_t>::max();
// Large enough that a pread moves much at a time, small enough to stay in the core's cache.
constexpr std::size_t scanBufferSize = 512 * 1024;
constexpr std::string_view contentLength = "Content-Length: ";
constexpr std::string_view openLength = "Content-Length:";

} // namespace

MailboxScanner::MailboxScanner(int descriptor, LowMemoryTest lowMemoryTest, bool recognizeHeaders)
    : buffer_(descriptor, scanBufferSize), lowMemoryTest_(lowMemoryTest),
      recognizeHeaders_(recognizeHeaders) {}

void MailboxScanner::scan(MessageList& messages, const Completed& completed) {
    std::int32_t told = 0;
    // Between messages the position in the file is known: the place to report progress.
    while (!failed_ && !lowMemoryTest_()) {
        scanMessage(messages);
        if (completed &&
            messages.size() - told >= static_cast<std::int32_t>(MessageList::chunkSize)) {
            told = messages.size();
            completed(told);
        }
    }
    if (completed && messages.size() > told) {
        completed(messages.size());
    }
}

const char* MailboxScanner::nextLineFeed(const char* from, const char* limit) {
    const char* end = buffer_.end();
    if (group_ == nullptr || from < group_ || from >= group_ + 64) {
        group_ = from;
        lineFeeds_ = lineFeedBits(from) & lowBits(static_cast<std::size_t>(end - from));
    } else {
        lineFeeds_ &= ~lowBits(static_cast<std::size_t>(from - group_));
    }
    for (;;) {
        if (lineFeeds_ != 0) {
            const char* found = group_ + std::countr_zero(lineFeeds_);
            return found < limit ? found : nullptr;
        }
        if (group_ + 64 >= limit) {
            return nullptr;
        }
        group_ += 64;
        lineFeeds_ = lineFeedBits(group_) & lowBits(static_cast<std::size_t>(end - group_));
    }
}

std::string_view MailboxScanner::readPiece() {
    if (buffer_.available() < pieceLimit && !buffer_.atEndOfFile()) {
        buffer_.fill(pieceLimit);
        group_ = nullptr; // the bytes have moved
    }
    std::size_t available = buffer_.available();
    if (available == 0) {
        failed_ = true;
        return {};
    }
    const char* start = buffer_.begin();
    const char* limit = start + (available < pieceLimit ? available : pieceLimit);
    if (const char* lineFeed = nextLineFeed(start, limit)) {
        buffer_.consume(lineFeed + 1);
        return {start, static_cast<std::size_t>(lineFeed - start)};
    }
    buffer_.consume(limit);
    return {start, static_cast<std::size_t>(limit - start)};
}

void MailboxScanner::scanMessage(MessageList& messages) {
    MessageInfo info;
    std::int64_t remaining = scanHeader(info);
    if (remaining == 0) {
        return;
    }
    scanBody(info, remaining, messages);
    if (recognizeHeaders_) {
        info.setHeaderValues(recognizer_.values(), messages.arena());
    }
    messages.append(std::move(info));
}

std::int64_t MailboxScanner::scanHeader(MessageInfo& info) {
    std::int64_t remaining = 0;
    bool seen = false;
    std::int64_t start = 0;
    std::int32_t lines = 0;
    lengthFieldOpen_ = false;
    if (recognizeHeaders_) {
        recognizer_.start();
    }
    while (!failed_ && !lowMemoryTest_()) {
        if (!seen) {
            start = buffer_.position();
        }
        std::string_view line = HeaderRecognizer::lineOf(readPiece());
        if (line.empty()) {
            if (seen) {
                break;
            }
            continue;
        }
        seen = true;
        ++lines;
        takeLength(line, remaining);
        if (recognizeHeaders_) {
            recognizer_.takeLine(line);
        }
        if (lines == countLimit) {
            break;
        }
    }
    info.setHeader(seen ? start : 0, lines);
    return remaining;
}

// The header text of a field begins with "Content-Length: " when its first line does, or when
// the first line is exactly "Content-Length:" and a continuation adds the blank; the number
// that follows cannot change with later continuations, which begin with a blank or a tab.
void MailboxScanner::takeLength(std::string_view line, std::int64_t& remaining) {
    bool continuation = line[0] == ' ' || line[0] == '\t';
    if (continuation) {
        if (lengthFieldOpen_ && line[0] == ' ') {
            remaining = readDecimal(line.substr(1));
        }
        lengthFieldOpen_ = false;
        return;
    }
    lengthFieldOpen_ = line == openLength;
    if (line.size() >= contentLength.size() && line[0] == 'C' &&
        line.substr(0, contentLength.size()) == contentLength) {
        remaining = readDecimal(line.substr(contentLength.size()));
    }
}

void MailboxScanner::scanBody(MessageInfo& info, std::int64_t remaining, MessageList& messages) {
    blockPositions_.clear();
    std::int32_t bodyLineCount = 0;
    std::int32_t bodyWidth = 0;
    std::int32_t untilBlock = 0; // lines left before the next block begins
    while (!failed_ && remaining > 0 && bodyLineCount < countLimit) {
        if (untilBlock == 0) {
            blockPositions_.push_back(buffer_.position());
            untilBlock = MessageInfo::blockLines;
        }
        --untilBlock;
        std::string_view piece = readPiece();
        if (failed_) {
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
        blockPositions_.push_back(buffer_.position());
    }
    info.setBody(bodyLineCount, bodyWidth, blockPositions_.data(), messages.arena());
}
