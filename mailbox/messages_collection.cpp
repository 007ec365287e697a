#include "mailbox/messages_collection.h"

#include "mailbox/header_rereader.h"
#include "mailbox/line_reader.h"
#include "mailbox/mailbox_file.h"
#include "mailbox/mailbox_scanner.h"
#include "mailbox/message_order.h"
#include "mailbox/worker_pool.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <mutex>
#include <new>
#include <sys/stat.h>

namespace {

// The loads re-read a block or two at a time and keep a small buffer.
constexpr std::size_t loadBufferSize = 32 * 1024;
// Below this size a scan on one thread is done before helpers would have started.
constexpr std::int64_t parallelFromBytes = 4 << 20;
// The sequential pass feeds about this many; more would wait for it.
constexpr unsigned maximumWorkers = 16;
constexpr std::int64_t blockLines = MessageInfo::blockLines;

} // namespace

TMessagesCollection::TMessagesCollection(const std::string& fileName, LowMemoryTest lowMemoryTest,
                                         unsigned scanWorkers, ScanProgress* progress,
                                         std::uint32_t handOutRecords)
    : lowMemoryTest_(lowMemoryTest) {
    std::unique_ptr<WorkerPool> pool;
    // Out of memory while opening leaves the messages completed so far (perhaps none).
    try {
        fileName_ = fileName;
        auto file = std::make_unique<MailboxFile>(fileName_);
        if (!file->isOpen()) {
            return;
        }
        file_ = std::move(file);
        reader_ = std::make_unique<LineReader>(file_->descriptor(), loadBufferSize);
        if (unsigned workers = workersFor(scanWorkers); workers > 0) {
            pool = std::make_unique<WorkerPool>(workers);
        }
        scanFile(pool.get(), progress, handOutRecords);
    } catch (const std::bad_alloc&) {
    }
    // One sort after the scan gives the order that inserting one by one would give, since no
    // two messages compare equal.
    sortMessages(messages_, pool.get());
}

TMessagesCollection::~TMessagesCollection() = default;

bool TMessagesCollection::fileOpen() const {
    return file_ != nullptr;
}

int TMessagesCollection::descriptor() const {
    return file_ ? file_->descriptor() : -1;
}

std::int64_t TMessagesCollection::messageEnd(std::int32_t index) const {
    if (!validIndex(index) || !file_) {
        return 0;
    }
    const MessageInfo& info = messageAt(index);
    const std::int32_t lastBlock = info.blockCount() - 1;
    LineReader reader(file_->descriptor(), 0);
    reader.seek(info.blockOffset(lastBlock));
    const std::int32_t lines = info.bodyLineCount() - lastBlock * MessageInfo::blockLines;
    for (std::int32_t line = 0; line < lines; ++line) {
        reader.readPiece();
        if (reader.failed()) {
            // The file shrank: it ends here, or before the block if it lost that too.
            struct stat now {};
            if (::fstat(file_->descriptor(), &now) == 0 && now.st_size < reader.position()) {
                return now.st_size;
            }
            break;
        }
    }
    return reader.position();
}

unsigned TMessagesCollection::workersFor(unsigned scanWorkers) const {
    if (scanWorkers != automaticWorkers) {
        return scanWorkers;
    }
    if (file_->size() < parallelFromBytes) {
        return 0;
    }
    unsigned cores = WorkerPool::availableCores();
    unsigned workers = cores - 1;
    return workers < maximumWorkers ? workers : maximumWorkers;
}

void TMessagesCollection::scanFile(WorkerPool* pool, ScanProgress* progress,
                                   std::uint32_t handOutRecords) {
    if (pool == nullptr) {
        MailboxScanner scanner(*file_, lowMemoryTest_, true, progress);
        scanner.scan(messages_);
        return;
    }
    scanFileInParallel(*pool, progress, handOutRecords);
}

// The scan finds the messages' bounds on this thread while the workers recognise the header
// fields of each finished chunk of records, reading its headers again. A failed allocation
// anywhere keeps the messages before the first record that could not be completed.
void TMessagesCollection::scanFileInParallel(WorkerPool& pool, ScanProgress* progress,
                                             std::uint32_t handOutRecords) {
    std::int32_t completeUpTo = std::numeric_limits<std::int32_t>::max();
    {
        messages_.addArenas(pool.slots());
        std::vector<std::unique_ptr<HeaderRereader>> rereaders;
        for (unsigned i = 0; i < pool.slots(); ++i) {
            rereaders.push_back(std::make_unique<HeaderRereader>(file_->descriptor()));
        }
        std::mutex failure;
        std::int32_t handedOut = 0;
        // Records are found by position on this thread only: the list of chunks grows here.
        auto recognize = [&](MessageInfo* records, std::int32_t first, std::int32_t count,
                             unsigned worker) {
            std::int32_t done =
                rereaders[worker]->recognize(records, count, messages_.arena(worker + 1));
            if (done < count) {
                std::lock_guard<std::mutex> lock(failure);
                completeUpTo = std::min(completeUpTo, first + done);
            }
        };
        auto handOut = [&](std::int32_t count) {
            std::int32_t first = handedOut;
            MessageInfo* records = &messages_.inFileOrder(static_cast<std::uint32_t>(first));
            pool.submit([&recognize, records, first, count](unsigned worker) {
                recognize(records, first, count - first, worker);
            });
            handedOut = count;
        };
        MailboxScanner scanner(*file_, lowMemoryTest_, false, progress);
        try {
            scanner.scan(messages_, handOut, handOutRecords);
        } catch (const std::bad_alloc&) {
            // The records made so far are complete once recognised, here if need be.
            if (handedOut < messages_.size()) {
                recognize(&messages_.inFileOrder(static_cast<std::uint32_t>(handedOut)), handedOut,
                          messages_.size() - handedOut, pool.threads());
            }
        }
        pool.wait();
    }
    messages_.truncate(std::min(completeUpTo, messages_.size()));
}

void TMessagesCollection::loadBodyLines(std::int32_t index, std::int32_t firstLine,
                                        std::int32_t lastLine) {
    if (lowMemoryTest_() || !validIndex(index) || !reader_) {
        return;
    }
    MessageInfo& info = messageAt(index);
    std::int64_t first = firstLine < 0 ? 0 : firstLine;
    std::int64_t last = lastLine < first ? first : lastLine;
    try {
        loadBlocks(info, first, last);
    } catch (const std::bad_alloc&) {
        info.releaseBodyLines();
    }
}

// Frees the loaded lines outside the lines lo to hi - 1; with none left nothing is loaded.
void TMessagesCollection::trimLoadedLines(MessageInfo& info, std::int64_t lo, std::int64_t hi) {
    if (!info.loadedBodyLines()) {
        return;
    }
    std::vector<BodyLine>& loaded = *info.loaded().body;
    std::int64_t loadedFirst = info.firstLoadedLine();
    if (loadedFirst + static_cast<std::int64_t>(loaded.size()) > hi) {
        loaded.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, hi - loadedFirst)));
    }
    if (!loaded.empty() && loadedFirst < lo) {
        auto drop =
            std::min<std::int64_t>(lo - loadedFirst, static_cast<std::int64_t>(loaded.size()));
        loaded.erase(loaded.begin(), loaded.begin() + drop);
        info.loaded().firstLine = static_cast<std::int32_t>(loadedFirst + drop);
    }
    if (loaded.empty()) {
        info.releaseBodyLines();
    }
}

void TMessagesCollection::loadBlocks(MessageInfo& info, std::int64_t firstLine,
                                     std::int64_t lastLine) {
    trimLoadedLines(info, firstLine / blockLines * blockLines,
                    lastLine / blockLines * blockLines + blockLines);
    if (info.bodyLineCount() == 0) {
        return;
    }
    std::int64_t firstBlock = firstLine / blockLines;
    std::int64_t endBlock = std::min<std::int64_t>(lastLine / blockLines + 1, info.blockCount());
    MessageInfo::LoadedLines& parts = info.loaded();
    if (!parts.body) {
        parts.body = std::make_unique<std::vector<BodyLine>>();
    }
    std::vector<BodyLine>& loaded = *parts.body;
    std::int64_t loadedFirstBlock = parts.firstLine / blockLines;
    if (!loaded.empty() && firstBlock < loadedFirstBlock) {
        std::vector<BodyLine> front;
        readBlocks(info, firstBlock, loadedFirstBlock, front);
        loaded.insert(loaded.begin(), std::make_move_iterator(front.begin()),
                      std::make_move_iterator(front.end()));
    }
    parts.firstLine = static_cast<std::int32_t>(firstBlock * blockLines);
    std::int64_t next =
        (parts.firstLine + static_cast<std::int64_t>(loaded.size()) + blockLines - 1) / blockLines;
    if (next < endBlock) {
        readBlocks(info, next, endBlock, loaded);
    }
    // A range past the body leaves nothing loaded: then there are no loaded lines at all.
    if (loaded.empty()) {
        info.releaseBodyLines();
    }
}

void TMessagesCollection::readBlocks(const MessageInfo& info, std::int64_t first, std::int64_t end,
                                     std::vector<BodyLine>& lines) {
    reader_->seek(info.blockOffset(static_cast<std::int32_t>(first)));
    for (std::int64_t block = first; block < end; ++block) {
        std::int64_t wanted =
            std::min<std::int64_t>(blockLines, info.bodyLineCount() - block * blockLines);
        std::int64_t read = 0;
        for (; read < blockLines && !reader_->failed(); ++read) {
            std::string_view piece = reader_->readPiece();
            if (reader_->failed()) {
                break;
            }
            lines.emplace_back(piece);
        }
        // The file shrank since it was scanned: keep item k at line firstLoadedLine + k.
        for (; read < wanted; ++read) {
            lines.emplace_back();
        }
    }
}

void TMessagesCollection::loadHeaderLines(std::int32_t index) {
    if (lowMemoryTest_() || !validIndex(index) || !reader_) {
        return;
    }
    MessageInfo& info = messageAt(index);
    if (info.loadedHeaderLines()) {
        return;
    }
    try {
        readHeaderLines(info);
    } catch (const std::bad_alloc&) {
        info.releaseHeaderLines();
    }
}

void TMessagesCollection::readHeaderLines(MessageInfo& info) {
    reader_->seek(info.headerOffset());
    MessageInfo::LoadedLines& parts = info.loaded();
    parts.header = std::make_unique<HeaderLines>();
    HeaderLines& lines = *parts.header;
    for (std::int32_t i = 0; i < info.headerLineCount() && !reader_->failed(); ++i) {
        std::string_view piece = reader_->readPiece();
        if (reader_->failed()) {
            break;
        }
        lines.append(trimmedRight(piece));
    }
    lines.shrinkToFit();
}
