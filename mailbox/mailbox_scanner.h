#pragma once

#include "mailbox/content_length_field.h"
#include "mailbox/header_decoder.h"
#include "mailbox/header_recognizer.h"
#include "mailbox/line_reader.h"
#include "mailbox/message_list.h"
#include "mailbox/read_ahead.h"
#include "mailbox/read_buffer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class MailboxFile;
class MessageInfo;
class ScanProgress;

// Splits a mailbox file into messages by their "Content-Length: " numbers and records where
// each message and each block of 50 body lines lies: one sequential pass through a large
// buffer, line ends found 64 bytes at a time. The header fields are recognised in the same
// pass, or left to others (recognizeHeaders false), who read the header lines again from the
// records' positions. Keeps no message text.
class MailboxScanner {
public:
    using LowMemoryTest = bool (*)();
    // Told each time a chunk of records is complete and once at the end: the records up to
    // count are complete.
    using Completed = std::function<void(std::int32_t count)>;

    static constexpr std::size_t pieceLimit = LineReader::pieceLimit;

    // The decoder, which may be null, decodes the encoded words of the values the scan
    // recognises itself. A progress, when given, hears every ScanProgress::stepBytes or so of
    // the pass and once at its end. The pass begins at `start`, where a message or the empty
    // lines before one begin (a resumePosition()). With readThreads the file is read ahead on
    // that many threads of the scan's own (on this one when they cannot be had).
    MailboxScanner(const MailboxFile& file, LowMemoryTest lowMemoryTest, HeaderDecoder decoder,
                   bool recognizeHeaders, ScanProgress* progress = nullptr, std::int64_t start = 0,
                   unsigned readThreads = 0);

    // Appends every complete message in file order. Stops at the end of the file, or after
    // the message during whose header memory ran low. completed hears of every `every`
    // records: a power of two up to a chunk of the list, so that a piece never spans two
    // chunks (tests hand out small pieces).
    void scan(MessageList& messages, const Completed& completed = {},
              std::uint32_t every = MessageList::chunkSize);

    // After scan: where a scan of the file as it grows goes on. The messages before
    // completeCount() came out as they would from any longer file that begins with this one;
    // from resumePosition() on the end of the file had a say (it cut a header, a body or its
    // last line short, or only empty lines were left), so those bytes are read again.
    std::int64_t resumePosition() const { return resumePosition_; }
    std::int32_t completeCount() const { return completeCount_; }
    // Low memory ended the pass before the end of the file.
    bool stoppedEarly() const { return !failed_; }

private:
    // Appends the next message unless it has no body length and is dropped.
    void scanMessage(MessageList& messages);
    // Returns the body length the header gave: nothing when it has no "Content-Length: "
    // line, or when the last one has no digit, and the message is dropped.
    std::optional<std::int64_t> scanHeader(MessageInfo& info);
    // What the body loop has counted so far.
    struct BodyProgress {
        std::int64_t remaining;
        std::int32_t lines;
        std::int32_t width;
        std::int32_t untilBlock; // lines left before the next block begins
    };

    void scanBody(MessageInfo& info, std::int64_t remaining, MessageList& messages);
    void takeShortLines(BodyProgress& body);
    template <typename Marks>
    void takeShortLinesWith(BodyProgress& body);
    void takeShortLinesAvx2(BodyProgress& body);
    static void takeBodyLine(BodyProgress& body, std::string_view piece);
    // The next piece of at most 510 characters without its line feed, as the program's line
    // reader gives it; valid until the next call. Sets failed_ when the file has ended.
    std::string_view readPiece();
    std::string_view readHeaderLine();
    // Takes the next header line without looking at its text when it cannot be empty, a
    // continuation or the length field; false (nothing taken) when it may be one.
    bool skipPlainHeaderLine();
    // Reads on when fewer than a piece of bytes are left, and tells the progress.
    void refill();
    const char* nextLineFeed(const char* from, const char* limit);

    std::unique_ptr<ReadAhead> readAhead_; // before the buffer that takes from it
    ReadBuffer buffer_;
    LowMemoryTest lowMemoryTest_;
    bool recognizeHeaders_;
    bool failed_ = false;
    // The line feeds of the 64 bytes from group_ that lie at or after the last piece's end.
    const char* group_ = nullptr;
    std::uint64_t lineFeeds_ = 0;
    ContentLengthField lengthField_;
    HeaderRecognizer recognizer_;
    // Reused for every message, so that the body loop allocates only when it grows.
    std::vector<std::int64_t> blockPositions_;
    // Last, so that the members the pass uses all the time keep their places together.
    ScanProgress* progress_;
    std::int64_t fileSize_;
    std::int64_t reported_ = 0; // the position of the last report
    // A piece of the current message ended where the file ends, not at a line feed or its
    // length limit.
    bool endTouched_ = false;
    std::int64_t resumePosition_ = -1;
    std::int32_t completeCount_ = 0;
};
