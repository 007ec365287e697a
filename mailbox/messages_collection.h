#pragma once

#include "mailbox/header_decoder.h"
#include "mailbox/mailbox_change.h"
#include "mailbox/message_info.h"
#include "mailbox/message_list.h"
#include "mailbox/message_order.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LineReader;
struct FileState;
class MailboxFile;
class ScanProgress;
class WorkerPool;

// An opened mailbox: its messages in one of the orders of compareMessages, and the open file
// from which their text is read again on demand, in blocks of 50 lines. The messages come from
// the constructor and change only when the file is followed (followFile) or another order is
// chosen (reorder); the loaded lines of the messages come and go.
class TMessagesCollection {
public:
    using LowMemoryTest = bool (*)();

    // The test for callers without the framework's safety pool (tools, benchmarks): memory is
    // never low for them, a failed allocation simply fails.
    static bool memoryNeverLow() { return false; }

    // Threads that help the scan: chosen by the file's size and the cores this process may
    // use, unless a number is given (0: the whole scan runs on the calling thread).
    static constexpr unsigned automaticWorkers = ~0u;

    // Never fails: a file that cannot be opened, is not a regular file or holds no message
    // gives an empty collection. While lowMemoryTest is true the scan reads no further message
    // and loads do nothing (the program passes the framework's lowMemory). The decoder decodes
    // the encoded words of From, Subject and Sender values once, for what the views show and
    // the order (the program passes its MIME library's; null shows every value as it stands).
    // A progress, when given, hears how far the scan has read while it runs. With helpers the
    // records go to them handOutRecords at a time (a power of two up to MessageList::chunkSize;
    // tests give small ones). Every choice of scanWorkers, progress and handOutRecords gives
    // the same collection.
    TMessagesCollection(const std::string& fileName, LowMemoryTest lowMemoryTest,
                        HeaderDecoder decoder, unsigned scanWorkers = automaticWorkers,
                        ScanProgress* progress = nullptr,
                        std::uint32_t handOutRecords = MessageList::chunkSize);
    // A number where the decoder goes (a count of workers, written before there was a decoder)
    // would read as no decoder: refused.
    TMessagesCollection(const std::string& fileName, LowMemoryTest lowMemoryTest, int, unsigned = 0,
                        ScanProgress* = nullptr, std::uint32_t = 0) = delete;
    virtual ~TMessagesCollection();
    TMessagesCollection(const TMessagesCollection&) = delete;
    TMessagesCollection& operator=(const TMessagesCollection&) = delete;

    std::int32_t messageCount() const { return messages_.size(); }
    // index from 0 to messageCount() - 1.
    MessageInfo& messageAt(std::int32_t index) { return messages_.at(index); }
    const MessageInfo& messageAt(std::int32_t index) const { return messages_.at(index); }

    // Afterwards the message's loadedBodyLines holds the blocks of 50 lines that cover
    // firstLine to lastLine and nothing else, or is absent when memory ran out. Does nothing
    // while memory is low.
    void loadBodyLines(std::int32_t index, std::int32_t firstLine, std::int32_t lastLine);
    // Afterwards the message's loadedHeaderLines holds its header lines (read once and kept
    // until released), or is absent when memory ran out. Does nothing while memory is low.
    void loadHeaderLines(std::int32_t index);

    // One past the last byte of message index's body, found by reading its last block again:
    // where the file ends now when it ends sooner. Reads with a reader of its own, so that it
    // may run beside the loads.
    std::int64_t messageEnd(std::int32_t index) const;
    // The open file's descriptor, for readers that read it with pread at positions of their
    // own (never moving its offset); -1 when the file could not be opened.
    int descriptor() const;

    // Looks at the file once (one stat of its name) and follows what happened to it since it
    // was read. Grown, it is read on from the first message that the old end had a say in, by
    // the scan's own rules, and the new messages join at their places in the order: the
    // collection then equals one opened afresh. Shrunk, replaced (another file under the name),
    // changed at the same size, or grown with other bytes where it begins or just before
    // where the scan goes on (written anew, not appended to), it is read anew. Gone, or
    // holding no message any more: the change says so.
    MailboxChange followFile();
    // The index now of the message that had index `before` until `change`: the same message
    // (the one the file's end had cut short, read again, for that one), or 0 after a re-read
    // or when it is no more.
    std::int32_t indexAfter(const MailboxChange& change, std::int32_t before) const;
    // Whether the message that had index `before` was read again by `change`: what was loaded
    // or decoded of it is gone.
    bool readAgain(const MailboxChange& change, std::int32_t before) const;

    // The order the messages are in: classic when the mailbox is opened; kept when the file
    // is read on or read anew.
    MessageOrder order() const { return order_; }
    // Puts the messages in another order; the index now of the message that was at `keep`.
    std::int32_t reorder(MessageOrder order, std::int32_t keep);

    const char* fileName() const { return fileName_.c_str(); }
    // False when the file could not be opened: then there is no stream and no read buffer.
    bool fileOpen() const;
    // The records with their arena, for the benchmarks' memory figures.
    const MessageList& messages() const { return messages_; }

    // The number of windows and views that hold the collection; changed only by its users.
    std::int32_t useCount = 0;

private:
    // Where a scan stopped and how far its messages are complete (MailboxScanner).
    struct ScanEnd {
        std::int64_t resumePosition;
        std::int32_t completeCount;
    };

    bool validIndex(std::int32_t index) const { return index >= 0 && index < messageCount(); }
    // Helpers for a scan of that many bytes, or none.
    std::unique_ptr<WorkerPool> poolFor(std::int64_t bytes) const;
    // Opens the file, reads all of it and sorts; false when it cannot be opened.
    bool openAndRead(ScanProgress* progress);
    // Scans from `start` (a resume position) to the end, appending; keeps where to go on.
    void readFrom(std::int64_t start, WorkerPool* pool, ScanProgress* progress);
    ScanEnd scanFile(WorkerPool* pool, ScanProgress* progress, std::int64_t start);
    ScanEnd scanFileInParallel(WorkerPool& pool, ScanProgress* progress, std::int64_t start);
    void grow(MailboxChange& change, const FileState& now);
    // The bytes at the file's start and just before the resume position, which a file that
    // was only appended to still holds.
    std::string keptBytes() const;
    void readAnew(MailboxChange& change);
    // The index of the record at a position in file order.
    std::int32_t indexOfPosition(std::uint32_t position) const;
    // The position in file order, now, of the message that had index `before`; negative when
    // it is no more.
    std::int64_t positionAfter(const MailboxChange& change, std::int32_t before) const;
    static void trimLoadedLines(MessageInfo& info, std::int64_t lo, std::int64_t hi);
    void loadBlocks(MessageInfo& info, std::int64_t firstLine, std::int64_t lastLine);
    void readHeaderLines(MessageInfo& info);
    // Reads blocks first to end - 1 in one pass, filling a block that the file can no longer
    // fill with empty lines up to the message's last body line.
    void readBlocks(const MessageInfo& info, std::int64_t first, std::int64_t end,
                    std::vector<BodyLine>& lines);

    std::string fileName_;
    LowMemoryTest lowMemoryTest_;
    MessageOrder order_ = MessageOrder::classic;
    HeaderDecoder decoder_;
    unsigned scanWorkers_;
    std::uint32_t handOutRecords_;
    // Where the scan goes on when the file grows, and the records before it that stay.
    std::int64_t resumePosition_ = 0;
    std::int32_t completeCount_ = 0;
    // False when the records no longer lie in the file's order (sorted in place for want of
    // memory): then a file that grew is read anew.
    bool resumable_ = true;
    std::string keptBytes_;
    std::unique_ptr<MailboxFile> file_;
    std::unique_ptr<LineReader> reader_;
    MessageList messages_;
};
