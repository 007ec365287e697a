#include "mailbox/mailbox_scanner.h"

#include "mailbox/body_line.h"
#include "mailbox/line_end_search.h"
#include "mailbox/mailbox_file.h"
#include "mailbox/message_info.h"
#include "mailbox/message_list.h"
#include "mailbox/scan_progress.h"

#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>

namespace {

constexpr std::int32_t countLimit = std::numeric_limits<std::int32_t>::max();
// Large enough that a pread moves much at a time, small enough to stay in the core's cache.
constexpr std::size_t scanBufferSize = 512 * 1024;
// The bytes a refill keeps at the end of a read-ahead chunk go in front of the next one.
static_assert(MailboxScanner::pieceLimit <= ReadAhead::frontRoom);

} // namespace

MailboxScanner::MailboxScanner(const MailboxFile& file, LowMemoryTest lowMemoryTest,
                               HeaderDecoder decoder, bool recognizeHeaders, ScanProgress* progress,
                               std::int64_t start, unsigned readThreads)
    : buffer_(file.descriptor(), scanBufferSize), lowMemoryTest_(lowMemoryTest),
      recognizeHeaders_(recognizeHeaders), recognizer_(decoder), progress_(progress),
      fileSize_(file.size()), reported_(start) {
    buffer_.seek(start);
    if (readThreads == 0) {
        return;
    }
    try {
        readAhead_ = std::make_unique<ReadAhead>(file.descriptor(), start, readThreads);
        buffer_.takeFrom(*readAhead_);
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    }
}

void MailboxScanner::scan(MessageList& messages, const Completed& completed, std::uint32_t every) {
    std::int32_t told = messages.size();
    // Between messages the position in the file is known: the place to report progress.
    while (!failed_ && !lowMemoryTest_()) {
        const std::int64_t start = buffer_.position();
        const std::int32_t count = messages.size();
        endTouched_ = false;
        scanMessage(messages);
        // The first message that the end of the file had a say in is read again later.
        if (endTouched_ && resumePosition_ < 0) {
            resumePosition_ = start;
            completeCount_ = count;
        }
        if (completed && messages.size() - told >= static_cast<std::int32_t>(every)) {
            told = messages.size();
            completed(told);
        }
    }
    if (completed && messages.size() > told) {
        completed(messages.size());
    }
    if (progress_ != nullptr && buffer_.position() > reported_) {
        progress_->scanned(buffer_.position(), fileSize_);
    }
    if (resumePosition_ < 0) {
        resumePosition_ = buffer_.position();
        completeCount_ = messages.size();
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
        refill();
    }
    std::size_t available = buffer_.available();
    if (available == 0) {
        failed_ = true;
        endTouched_ = true;
        return {};
    }
    const char* start = buffer_.begin();
    const char* limit = start + (available < pieceLimit ? available : pieceLimit);
    if (const char* lineFeed = nextLineFeed(start, limit)) {
        buffer_.consume(lineFeed + 1);
        return {start, static_cast<std::size_t>(lineFeed - start)};
    }
    // Short of a full piece without a line feed: the file ended inside the line.
    endTouched_ = endTouched_ || available < pieceLimit;
    buffer_.consume(limit);
    return {start, static_cast<std::size_t>(limit - start)};
}

// Once per buffer's worth of the file, so that the progress costs the pass one test per half
// megabyte.
void MailboxScanner::refill() {
    buffer_.fill(pieceLimit);
    group_ = nullptr; // the bytes have moved
    if (progress_ != nullptr && buffer_.position() - reported_ >= ScanProgress::stepBytes) {
        reported_ = buffer_.position();
        progress_->scanned(reported_, fileSize_);
    }
}

// The piece up to its first NUL (header texts are zero-terminated), trimmed at the right: what
// HeaderRecognizer::lineOf gives, with the NUL found in the buffer's groups of 64 bytes.
std::string_view MailboxScanner::readHeaderLine() {
    std::string_view piece = readPiece();
    if (piece.empty()) {
        return piece;
    }
    return trimmedRight(piece.substr(0, firstNulInGroups(piece.data(), piece.size())));
}

// A header line that begins with a byte above the blank other than a c is neither empty
// (trimming and the first NUL leave that byte) nor a continuation nor the length field: when
// the others recognise the fields, the pass needs no more of it than where it ends.
bool MailboxScanner::skipPlainHeaderLine() {
    if (buffer_.available() < pieceLimit) {
        // The plain way refills the buffer; the search below must not pass its end.
        return false;
    }
    const char* start = buffer_.begin();
    const auto first = static_cast<unsigned char>(*start);
    if (first <= ' ' || (first | 0x20) == 'c') {
        return false;
    }
    const char* lineFeed = nextLineFeed(start, start + pieceLimit);
    if (lineFeed == nullptr) {
        return false; // a line of more than a piece
    }
    buffer_.consume(lineFeed + 1);
    return true;
}

void MailboxScanner::scanMessage(MessageList& messages) {
    MessageInfo info;
    std::optional<std::int64_t> length = scanHeader(info);
    if (!length) {
        return;
    }
    scanBody(info, *length, messages);
    if (recognizeHeaders_) {
        info.setHeaderValues(recognizer_.finish(), messages.arena());
    }
    messages.append(std::move(info));
}

std::optional<std::int64_t> MailboxScanner::scanHeader(MessageInfo& info) {
    std::optional<std::int64_t> length;
    bool seen = false;
    std::int64_t start = 0;
    std::int32_t lines = 0;
    lengthField_.start();
    if (recognizeHeaders_) {
        recognizer_.start();
    }
    while (!failed_ && !lowMemoryTest_()) {
        if (!seen) {
            start = buffer_.position();
        }
        if (!recognizeHeaders_ && skipPlainHeaderLine()) {
            seen = true;
            ++lines;
            lengthField_.takeOtherLine();
            if (lines == countLimit) {
                break;
            }
            continue;
        }
        std::string_view line = readHeaderLine();
        if (line.empty()) {
            if (seen) {
                break;
            }
            continue;
        }
        seen = true;
        ++lines;
        lengthField_.take(line, length);
        if (recognizeHeaders_) {
            recognizer_.takeLine(line);
        }
        if (lines == countLimit) {
            break;
        }
    }
    info.setHeader(seen ? start : 0, lines);
    return length;
}

void MailboxScanner::scanBody(MessageInfo& info, std::int64_t remaining, MessageList& messages) {
    blockPositions_.clear();
    BodyProgress body{remaining, 0, 0, 0};
    while (!failed_ && body.remaining > 0 && body.lines < countLimit) {
        if (buffer_.available() < pieceLimit && !buffer_.atEndOfFile()) {
            refill();
        }
        takeShortLines(body);
        if (body.remaining <= 0 || body.lines == countLimit) {
            break;
        }
        // A line of 510 characters or more, or one that the buffer holds only in part.
        if (body.untilBlock == 0) {
            blockPositions_.push_back(buffer_.position());
            body.untilBlock = MessageInfo::blockLines;
        }
        --body.untilBlock;
        std::string_view piece = readPiece();
        if (failed_) {
            break;
        }
        takeBodyLine(body, piece);
    }
    std::size_t entries = static_cast<std::size_t>((body.lines - 1) / MessageInfo::blockLines + 1);
    if (blockPositions_.size() < entries) {
        // A body that had no line still gets its one entry, which nothing reads.
        blockPositions_.push_back(buffer_.position());
    }
    info.setBody(body.lines, body.width, blockPositions_.data(), messages.arena());
}

// Each piece counts its text without a final carriage return and one byte for the line end;
// its width counts its tabs to their stops.
void MailboxScanner::takeBodyLine(BodyProgress& body, std::string_view piece) {
    ++body.lines;
    const bool carriageReturn = !piece.empty() && piece.back() == '\r';
    const std::string_view text = carriageReturn ? piece.substr(0, piece.size() - 1) : piece;
    body.remaining -= static_cast<std::int64_t>(text.size()) + 1;
    const std::int32_t width = tabbedWidth(text);
    if (width > body.width) {
        body.width = width;
    }
}

namespace {

struct Sse2Marks {
    static std::uint64_t of(const char* p) { return lineFeedOrTabBits(p); }
};

#if defined(WQ_AVX2_SCAN)
struct Avx2Marks {
    __attribute__((target("avx2"))) static std::uint64_t of(const char* p) {
        return lineFeedOrTabBitsAvx2(p);
    }
};

bool processorHasAvx2() {
    // Asked once; the detection is run first, as a scan may come before it would have run.
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
}
#endif

} // namespace

// Whole lines shorter than a piece are their own pieces: they are taken straight from the line
// feeds of the buffer, 64 bytes at a time, until the body is complete, a line is too long or
// the buffer ends. Tabs are found with the line feeds; a line without one is as wide as it is
// long.
template <typename Marks>
[[gnu::always_inline]] inline void MailboxScanner::takeShortLinesWith(BodyProgress& body) {
    const char* base = buffer_.begin();
    const char* end = buffer_.end();
    std::int64_t basePosition = buffer_.position();
    // The counts in locals, so that they stay in registers for the whole run.
    std::int64_t remaining = body.remaining;
    std::int32_t lines = body.lines;
    std::int32_t width = body.width;
    std::int32_t untilBlock = body.untilBlock;
    const char* line = base;
    const char* group = base;
    // The line feeds and tabs of the group at or after the last one taken.
    std::uint64_t marks = Marks::of(group) & lowBits(static_cast<std::size_t>(end - group));
    bool tabbed = false;
    while (remaining > 0 && lines < countLimit) {
        while (marks == 0) {
            group += 64;
            if (group >= end || group - line >= static_cast<std::ptrdiff_t>(pieceLimit)) {
                goto done;
            }
            marks = Marks::of(group) & lowBits(static_cast<std::size_t>(end - group));
        }
        {
            const char* mark = group + std::countr_zero(marks);
            marks &= marks - 1;
            if (*mark == '\t') {
                tabbed = true;
                continue;
            }
            const char* lineFeed = mark;
            auto length = static_cast<std::int32_t>(lineFeed - line);
            if (length >= static_cast<std::int32_t>(pieceLimit)) {
                break;
            }
            if (untilBlock == 0) {
                blockPositions_.push_back(basePosition + (line - base));
                untilBlock = MessageInfo::blockLines;
            }
            --untilBlock;
            ++lines;
            // The text without its carriage return, and one byte for the line end.
            std::int32_t k = length > 0 && lineFeed[-1] == '\r' ? length : length + 1;
            remaining -= k;
            const std::int32_t lineWidth =
                tabbed ? tabbedWidth(std::string_view(line, static_cast<std::size_t>(k - 1)))
                       : k - 1;
            tabbed = false;
            width = lineWidth > width ? lineWidth : width;
            line = lineFeed + 1;
        }
    }
done:
    body.remaining = remaining;
    body.lines = lines;
    body.width = width;
    body.untilBlock = untilBlock;
    buffer_.consume(line);
}

#if defined(WQ_AVX2_SCAN)
__attribute__((target("avx2"))) void MailboxScanner::takeShortLinesAvx2(BodyProgress& body) {
    takeShortLinesWith<Avx2Marks>(body);
}
#endif

void MailboxScanner::takeShortLines(BodyProgress& body) {
#if defined(WQ_AVX2_SCAN)
    if (processorHasAvx2()) {
        takeShortLinesAvx2(body);
        return;
    }
#endif
    takeShortLinesWith<Sse2Marks>(body);
}
