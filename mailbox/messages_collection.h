#pragma once

#include "mailbox/message_info.h"
#include "mailbox/message_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LineReader;
class MailboxFile;
class ScanProgress;
class WorkerPool;

// An opened mailbox: its messages in the order of compareMessages and the open file from
// which their text is read again on demand, in blocks of 50 lines. Built in one step by the
// constructor; afterwards only the loaded lines of the messages come and go.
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
    // and loads do nothing (the program passes the framework's lowMemory). A progress, when
    // given, hears how far the scan has read while it runs. With helpers the records go to
    // them handOutRecords at a time (a power of two up to MessageList::chunkSize; tests give
    // small ones). Every choice of scanWorkers, progress and handOutRecords gives the same
    // collection.
    explicit TMessagesCollection(const std::string& fileName, LowMemoryTest lowMemoryTest,
                                 unsigned scanWorkers = automaticWorkers,
                                 ScanProgress* progress = nullptr,
                                 std::uint32_t handOutRecords = MessageList::chunkSize);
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

    const char* fileName() const { return fileName_.c_str(); }
    // False when the file could not be opened: then there is no stream and no read buffer.
    bool fileOpen() const;
    // The records with their arena, for the benchmarks' memory figures.
    const MessageList& messages() const { return messages_; }

    // The number of windows and views that hold the collection; changed only by its users.
    std::int32_t useCount = 0;

private:
    bool validIndex(std::int32_t index) const { return index >= 0 && index < messageCount(); }
    unsigned workersFor(unsigned scanWorkers) const;
    void scanFile(WorkerPool* pool, ScanProgress* progress, std::uint32_t handOutRecords);
    void scanFileInParallel(WorkerPool& pool, ScanProgress* progress, std::uint32_t handOutRecords);
    static void trimLoadedLines(MessageInfo& info, std::int64_t lo, std::int64_t hi);
    void loadBlocks(MessageInfo& info, std::int64_t firstLine, std::int64_t lastLine);
    void readHeaderLines(MessageInfo& info);
    // Reads blocks first to end - 1 in one pass, filling a block that the file can no longer
    // fill with empty lines up to the message's last body line.
    void readBlocks(const MessageInfo& info, std::int64_t first, std::int64_t end,
                    std::vector<BodyLine>& lines);

    std::string fileName_;
    LowMemoryTest lowMemoryTest_;
    std::unique_ptr<MailboxFile> file_;
    std::unique_ptr<LineReader> reader_;
    MessageList messages_;
};
