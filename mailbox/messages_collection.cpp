#include "mailbox/messages_collection.h"

#include "mailbox/header_rereader.h"
#include "mailbox/line_reader.h"
#include "mailbox/mailbox_file.h"
#include "mailbox/mailbox_scanner.h"
#include "mailbox/message_merge.h"
#include "mailbox/message_order.h"
#include "mailbox/worker_pool.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The loads re-read a block or two at a time and keep a small buffer.
constexpr std::size_t loadBufferSize = 32 * 1024;
// Below this size a scan on one thread is done before helpers would have started.
constexpr std::int64_t parallelFromBytes = 4 << 20;
// The sequential pass feeds about this many; more would wait for it.
constexpr unsigned maximumWorkers = 16;
// Copying the file from the page cache costs one thread about as much as finding the
// messages' bounds: two threads beside the helpers copy it ahead of the pass.
constexpr unsigned readAheadThreads = 2;
constexpr std::int64_t blockLines = MessageInfo::blockLines;
// A file that grew must still hold this many bytes as they were where it begins and before
// the place where the scan goes on, or it was written anew.
constexpr std::int64_t keptBytesLength = 64;

// What the file holds there; less at its end or on a read error.
std::string bytesAt(int descriptor, std::int64_t position, std::int64_t count) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    const ssize_t got = ::pread(descriptor, bytes.data(), bytes.size(), position);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

} // namespace

TMessagesCollection::TMessagesCollection(const std::string& fileName, LowMemoryTest lowMemoryTest,
                                         HeaderDecoder decoder, unsigned scanWorkers,
                                         ScanProgress* progress, std::uint32_t handOutRecords)
    : lowMemoryTest_(lowMemoryTest), decoder_(decoder), scanWorkers_(scanWorkers),
      handOutRecords_(handOutRecords) {
    try {
        fileName_ = fileName;
    } catch (const std::bad_alloc&) {
        return;
    }
    openAndRead(progress);
}

bool TMessagesCollection::openAndRead(ScanProgress* progress) {
    std::unique_ptr<WorkerPool> pool;
    // Out of memory while opening leaves the messages completed so far (perhaps none).
    try {
        auto file = std::make_unique<MailboxFile>(fileName_);
        if (!file->isOpen()) {
            return false;
        }
        file_ = std::move(file);
        reader_ = std::make_unique<LineReader>(file_->descriptor(), loadBufferSize);
        pool = poolFor(file_->size());
        readFrom(0, pool.get(), progress);
    } catch (const std::bad_alloc&) {
    }
    // One sort after the scan gives the order that inserting one by one would give, since no
    // two messages compare equal.
    sortMessages(messages_, pool.get(), order_);
    // Without room for an order the records were sorted in place, away from the file's order.
    resumable_ = messages_.order().size() == static_cast<std::size_t>(messageCount());
    return true;
}

std::int32_t TMessagesCollection::reorder(MessageOrder order, std::int32_t keep) {
    const bool kept = validIndex(keep);
    const std::uint32_t position = kept ? messages_.positionOf(keep) : 0;
    const std::int64_t offset = kept ? messageAt(keep).headerOffset() : -1;
    order_ = order;
    // The same helpers as a scan of the file would have.
    std::unique_ptr<WorkerPool> pool = poolFor(file_ ? file_->size() : 0);
    sortMessages(messages_, pool.get(), order_);
    if (!resumable_ || messages_.order().size() != static_cast<std::size_t>(messageCount())) {
        // Records that lie sorted in place for want of memory: found by where they begin.
        resumable_ = false;
        for (std::int32_t i = 0; kept && i < messageCount(); ++i) {
            if (messageAt(i).headerOffset() == offset) {
                return i;
            }
        }
        return 0;
    }
    return kept ? indexOfPosition(position) : 0;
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

std::unique_ptr<WorkerPool> TMessagesCollection::poolFor(std::int64_t bytes) const {
    unsigned workers = scanWorkers_;
    if (workers == automaticWorkers) {
        workers = bytes < parallelFromBytes
                      ? 0
                      : std::min(WorkerPool::availableCores() - 1, maximumWorkers);
    }
    return workers > 0 ? std::make_unique<WorkerPool>(workers) : nullptr;
}

void TMessagesCollection::readFrom(std::int64_t start, WorkerPool* pool, ScanProgress* progress) {
    const ScanEnd end = scanFile(pool, progress, start);
    resumePosition_ = end.resumePosition;
    completeCount_ = end.completeCount;
    keptBytes_ = keptBytes();
}

std::string TMessagesCollection::keptBytes() const {
    const std::int64_t head = std::min<std::int64_t>(keptBytesLength, resumePosition_);
    const std::int64_t tail = std::max<std::int64_t>(head, resumePosition_ - keptBytesLength);
    return bytesAt(file_->descriptor(), 0, head) +
           bytesAt(file_->descriptor(), tail, resumePosition_ - tail);
}

TMessagesCollection::ScanEnd TMessagesCollection::scanFile(WorkerPool* pool, ScanProgress* progress,
                                                           std::int64_t start) {
    if (pool == nullptr) {
        MailboxScanner scanner(*file_, lowMemoryTest_, decoder_, true, progress, start);
        scanner.scan(messages_);
        return {scanner.resumePosition(), scanner.completeCount()};
    }
    return scanFileInParallel(*pool, progress, start);
}

// The scan finds the messages' bounds on this thread while the workers recognise the header
// fields of each finished chunk of records, reading its headers again. A failed allocation
// anywhere keeps the messages before the first record that could not be completed.
TMessagesCollection::ScanEnd TMessagesCollection::scanFileInParallel(WorkerPool& pool,
                                                                     ScanProgress* progress,
                                                                     std::int64_t start) {
    std::int32_t completeUpTo = std::numeric_limits<std::int32_t>::max();
    ScanEnd end{start, messages_.size()};
    {
        messages_.addArenas(pool.slots());
        std::vector<std::unique_ptr<HeaderRereader>> rereaders;
        for (unsigned i = 0; i < pool.slots(); ++i) {
            rereaders.push_back(std::make_unique<HeaderRereader>(file_->descriptor(), decoder_));
        }
        std::mutex failure;
        std::int32_t handedOut = messages_.size();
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
        MailboxScanner scanner(*file_, lowMemoryTest_, decoder_, false, progress, start,
                               std::min(readAheadThreads, pool.threads()));
        try {
            scanner.scan(messages_, handOut, handOutRecords_);
            end = {scanner.resumePosition(), scanner.completeCount()};
        } catch (const std::bad_alloc&) {
            // The records made so far are complete once recognised, here if need be.
            if (handedOut < messages_.size()) {
                recognize(&messages_.inFileOrder(static_cast<std::uint32_t>(handedOut)), handedOut,
                          messages_.size() - handedOut, pool.threads());
            }
        }
        pool.wait();
    }
    // A record that could not be completed is where the next scan goes on.
    if (completeUpTo < end.completeCount) {
        end = {messages_.inFileOrder(static_cast<std::uint32_t>(completeUpTo)).headerOffset(),
               completeUpTo};
    }
    messages_.truncate(std::min(completeUpTo, messages_.size()));
    return end;
}

MailboxChange TMessagesCollection::followFile() {
    MailboxChange change;
    if (!file_) {
        return change;
    }
    const std::optional<FileState> now = MailboxFile::look(fileName_);
    if (!now) {
        change.kind_ = MailboxChange::Kind::gone;
        return change;
    }
    const FileState& then = file_->state();
    const bool sameFile = now->sameFile(then);
    if (sameFile && now->size == then.size && now->modifiedNs == then.modifiedNs) {
        return change;
    }
    try {
        if (sameFile && now->size > then.size && resumable_ && keptBytes() == keptBytes_) {
            grow(change, *now);
        } else {
            readAnew(change);
        }
    } catch (const std::bad_alloc&) {
        // Not even room to compare: the next look tries again.
        return change;
    }
    if (messageCount() == 0) {
        change.kind_ = MailboxChange::Kind::gone;
    }
    return change;
}

void TMessagesCollection::grow(MailboxChange& change, const FileState& now) {
    change.kind_ = MailboxChange::Kind::grew;
    change.previousCount_ = messageCount();
    change.keptCount_ = completeCount_;
    const std::int64_t resumeBefore = resumePosition_;
    std::string keptBefore = keptBytes_;
    try {
        change.previousOrder_ = messages_.order();
        if (completeCount_ < messageCount()) {
            change.readAgainOffset_ =
                messages_.inFileOrder(static_cast<std::uint32_t>(completeCount_)).headerOffset();
        }
        messages_.truncate(completeCount_);
        file_->grewTo(now);
        std::unique_ptr<WorkerPool> pool = poolFor(now.size - resumePosition_);
        readFrom(resumePosition_, pool.get(), nullptr);
        mergeNewMessages(messages_, change.keptCount_, pool.get(), order_);
    } catch (const std::bad_alloc&) {
        // Without room for the new messages the mailbox keeps those it had, and the next look
        // reads on from the same place.
        messages_.truncate(change.keptCount_);
        resumePosition_ = resumeBefore;
        completeCount_ = change.keptCount_;
        keptBytes_ = std::move(keptBefore);
    }
    change.newMessages_ = std::max(0, messageCount() - change.previousCount_);
}

void TMessagesCollection::readAnew(MailboxChange& change) {
    change.kind_ = MailboxChange::Kind::readAnew;
    reader_.reset();
    file_.reset();
    messages_ = MessageList();
    resumePosition_ = 0;
    completeCount_ = 0;
    openAndRead(nullptr);
}

std::int32_t TMessagesCollection::indexOfPosition(std::uint32_t position) const {
    if (messages_.order().empty()) {
        return static_cast<std::int32_t>(position);
    }
    const MessageInfo& target = messages_.inFileOrder(position);
    std::int32_t low = 0;
    std::int32_t high = messageCount();
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (compareMessages(messageAt(middle), target, order_) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

std::int64_t TMessagesCollection::positionAfter(const MailboxChange& change,
                                                std::int32_t before) const {
    if (change.kind_ != MailboxChange::Kind::grew || before < 0 ||
        before >= change.previousCount_) {
        return -1;
    }
    const auto index = static_cast<std::size_t>(before);
    const std::int64_t position =
        change.previousOrder_.empty() ? before : change.previousOrder_[index];
    if (position < change.keptCount_) {
        return position;
    }
    // The message that the old end cut short was read again first, at the same place.
    const std::int32_t again = change.keptCount_;
    if (again < messageCount() &&
        messages_.inFileOrder(static_cast<std::uint32_t>(again)).headerOffset() ==
            change.readAgainOffset_) {
        return again;
    }
    return -1;
}

std::int32_t TMessagesCollection::indexAfter(const MailboxChange& change,
                                             std::int32_t before) const {
    if (change.kind_ == MailboxChange::Kind::none) {
        return validIndex(before) ? before : 0;
    }
    const std::int64_t position = positionAfter(change, before);
    return position < 0 ? 0 : indexOfPosition(static_cast<std::uint32_t>(position));
}

bool TMessagesCollection::readAgain(const MailboxChange& change, std::int32_t before) const {
    return positionAfter(change, before) >= change.keptCount_;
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
