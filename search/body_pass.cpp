#include "search/body_pass.h"

#include "mailbox/body_line.h"
#include "mailbox/line_reader.h"
#include "mailbox/message_info.h"
#include "mailbox/messages_collection.h"
#include "mailbox/worker_pool.h"
#include "search/message_body_search.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

constexpr std::int64_t blockLines = MessageInfo::blockLines;
constexpr std::int64_t pieceLimit = static_cast<std::int64_t>(LineReader::pieceLimit);
// Bytes between two plain parts that a chunk still reads through rather than end there.
constexpr std::int64_t gapToReadThrough = 64 * 1024;
// A block is 50 pieces of at most 510 characters and their line feeds.
constexpr std::int64_t blockBytesAtMost = blockLines * (pieceLimit + 1);
// MIME messages decoded by one worker in a row.
constexpr std::size_t decodedPerChunk = 16;

std::int64_t fileSizeOf(int descriptor) {
    struct stat now {};
    return descriptor >= 0 && ::fstat(descriptor, &now) == 0 ? now.st_size : 0;
}

// Reads bytes [start, end) of the file into buffer; the bytes read, fewer when the file ended.
std::int64_t readRange(int descriptor, std::int64_t start, std::int64_t end, char* buffer) {
    std::int64_t done = 0;
    while (start + done < end) {
        const ssize_t got = ::pread(descriptor, buffer + done,
                                    static_cast<std::size_t>(end - start - done), start + done);
        if (got <= 0) {
            break;
        }
        done += got;
    }
    return done;
}

} // namespace

BodyPass::BodyPass(const TMessagesCollection& mailbox, const TextPattern& pattern, TextCells cells,
                   const SearchOrder& order, std::int64_t bound)
    : mailbox_(mailbox), pattern_(pattern), cells_(cells), order_(order), bound_(bound) {}

BodyPass::~BodyPass() {
    cancel();
    if (pool_ != nullptr) {
        try {
            pool_->wait();
        } catch (...) {
            // What a worker threw no longer matters once the pass is given up.
        }
    }
}

void BodyPass::plan() {
    const MessageList& messages = mailbox_.messages();
    const auto count = static_cast<std::size_t>(messages.size());
    std::vector<std::int32_t> indexAt(count);
    for (std::int32_t i = 0; i < messages.size(); ++i) {
        indexAt[messages.positionOf(i)] = i;
    }
    const std::int64_t fileEnd = fileSizeOf(mailbox_.descriptor());
    for (std::size_t p = 0; p < count; ++p) {
        const MessageInfo& info = messages.inFileOrder(static_cast<std::uint32_t>(p));
        const std::int32_t index = indexAt[p];
        const std::int64_t distance = order_.distance(index);
        if ((bound_ > 0 && distance >= bound_) || info.bodyLineCount() == 0) {
            continue;
        }
        // A body ends before the next message begins; the lines' count tells where exactly.
        const std::int64_t end =
            p + 1 < count ? messages.inFileOrder(static_cast<std::uint32_t>(p + 1)).headerOffset()
                          : fileEnd;
        if (info.mime()) {
            // Its bytes, for the progress only: the decoder finds the message's end itself.
            const std::int64_t lines = std::int64_t{info.headerLineCount()} + info.bodyLineCount();
            const std::int64_t size = std::min(end - info.headerOffset(), lines * (pieceLimit + 1));
            addPart(Part{index, distance, 0, 0, info.headerOffset(),
                         info.headerOffset() + std::max<std::int64_t>(size, 0), true});
        } else {
            planPlain(info, index, distance, end);
        }
    }
    closeChunk();
}

// A large body is cut into parts of whole blocks, so that each part begins where a block's
// first line begins.
void BodyPass::planPlain(const MessageInfo& info, std::int32_t index, std::int64_t distance,
                         std::int64_t end) {
    const std::int32_t blocks = info.blockCount();
    std::int32_t first = 0;
    while (first < blocks) {
        const std::int64_t start = info.blockOffset(first);
        std::int32_t last = first + 1;
        while (last < blocks && info.blockOffset(last) - start < chunkBytes) {
            ++last;
        }
        // The last block ends where the next message begins, and within the most that 50
        // pieces can take.
        const std::int64_t partEnd =
            last < blocks ? info.blockOffset(last)
                          : std::min(end, info.blockOffset(blocks - 1) + blockBytesAtMost);
        if (partEnd > start) {
            addPart(Part{index, distance, first, last, start, partEnd, false});
        }
        first = last;
    }
}

void BodyPass::addPart(const Part& part) {
    if (chunkOpen_) {
        Chunk& open = chunks_.back();
        const Part& previous = parts_.back();
        const bool fits = part.decoded
                              ? previous.decoded && open.last - open.first < decodedPerChunk
                              : !previous.decoded && part.start >= open.end &&
                                    part.start - open.end <= gapToReadThrough &&
                                    part.end - open.start <= chunkBytes;
        if (fits) {
            parts_.push_back(part);
            open.last = parts_.size();
            open.end = std::max(open.end, part.end);
            open.bytes += part.end - part.start;
            return;
        }
    }
    closeChunk();
    parts_.push_back(part);
    chunks_.push_back(
        Chunk{parts_.size() - 1, parts_.size(), part.start, part.end, part.end - part.start});
    chunkOpen_ = true;
}

void BodyPass::closeChunk() {
    if (chunkOpen_) {
        bytesTotal_ += chunks_.back().bytes;
        chunkOpen_ = false;
    }
}

void BodyPass::start(WorkerPool& pool) {
    pool_ = &pool;
    plan();
    std::int64_t largest = 0;
    for (const Chunk& c : chunks_) {
        largest = std::max(largest, c.end - c.start);
    }
    buffers_.resize(pool.slots());
    for (std::vector<char>& buffer : buffers_) {
        buffer.resize(static_cast<std::size_t>(largest));
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        chunksLeft_ = chunks_.size();
    }
    for (const Chunk& chunk : chunks_) {
        pool.submit([this, &chunk](unsigned worker) {
            try {
                if (!cancelled_) {
                    runChunk(chunk, buffers_[worker]);
                }
            } catch (...) {
                chunkDone(0);
                throw;
            }
            chunkDone(chunk.bytes);
        });
    }
}

void BodyPass::chunkDone(std::int64_t bytes) {
    bytesDone_ += bytes;
    std::lock_guard<std::mutex> lock(mutex_);
    if (--chunksLeft_ == 0) {
        ended_.notify_all();
    }
}

bool BodyPass::waitFor(int timeoutMs) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!ended_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this] { return chunksLeft_ == 0; })) {
            return false;
        }
    }
    if (pool_ != nullptr) {
        pool_->wait();
    }
    return true;
}

std::optional<FoundPlace> BodyPass::result() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return best_;
}

bool BodyPass::passedOver(const Part& part) const {
    const std::int64_t nearest = nearest_;
    return cancelled_ || (nearest != 0 && part.distance > nearest);
}

void BodyPass::offer(std::int64_t distance, const FoundPlace& place) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto key = [](std::int64_t d, const FoundPlace& f) {
        return std::make_tuple(d, f.line, f.match.start);
    };
    if (best_ && key(bestDistance_, *best_) <= key(distance, place)) {
        return;
    }
    best_ = place;
    bestDistance_ = distance;
    nearest_ = distance;
}

void BodyPass::runChunk(const Chunk& chunk, std::vector<char>& buffer) {
    const Part& first = parts_[chunk.first];
    if (first.decoded) {
        for (std::size_t i = chunk.first; i < chunk.last; ++i) {
            if (!passedOver(parts_[i])) {
                searchDecoded(parts_[i]);
            }
        }
        return;
    }
    const std::int64_t read =
        readRange(mailbox_.descriptor(), chunk.start, chunk.end, buffer.data());
    for (std::size_t i = chunk.first; i < chunk.last; ++i) {
        if (!passedOver(parts_[i])) {
            searchPlain(parts_[i], buffer.data(), chunk.start, chunk.start + read);
        }
    }
}

void BodyPass::searchDecoded(const Part& part) {
    if (auto found = MessageBodySearch::findDecoded(mailbox_, pattern_, cells_, part.index)) {
        offer(part.distance, *found);
    }
}

// Candidates from the vectorised pass; for each, the piece (the line as the window shows it)
// that holds it, found from its block's first line, is matched as a whole. A candidate past the
// body's last line ends the part.
void BodyPass::searchPlain(const Part& part, const char* base, std::int64_t baseOffset,
                           std::int64_t validEnd) {
    const MessageInfo& info = mailbox_.messageAt(part.index);
    const std::int64_t end = std::min(part.end, validEnd);
    if (part.start < baseOffset || part.start >= end) {
        return;
    }
    const char* regionEnd = base + (end - baseOffset);
    // The walk through the pieces of the block that holds the last candidate.
    std::int32_t block = -1;
    std::int64_t pieceAt = 0; // file position of the piece the walk stands on
    std::int64_t pieceLine = 0;
    const char* from = base + (part.start - baseOffset);
    for (const char* at = pattern_.starts().next(from, regionEnd); at < regionEnd;
         at = pattern_.starts().next(at, regionEnd)) {
        const std::int64_t position = baseOffset + (at - base);
        // The last block of the part that begins at or before the candidate.
        std::int32_t lo = part.firstBlock;
        std::int32_t hi = part.endBlock;
        while (hi - lo > 1) {
            const std::int32_t mid = lo + (hi - lo) / 2;
            (info.blockOffset(mid) <= position ? lo : hi) = mid;
        }
        if (lo != block || pieceAt > position) {
            block = lo;
            pieceAt = info.blockOffset(lo);
            pieceLine = block * blockLines;
        }
        if (pieceAt < baseOffset) {
            return; // the file no longer matches its scan here
        }
        // Walk on to the piece that holds the candidate.
        std::int64_t pieceEnd = 0;
        std::int64_t next = 0;
        for (;;) {
            const char* p = base + (pieceAt - baseOffset);
            const std::int64_t span = std::min(pieceLimit, end - pieceAt);
            const void* lineFeed = std::memchr(p, '\n', static_cast<std::size_t>(span));
            pieceEnd = lineFeed != nullptr ? pieceAt + (static_cast<const char*>(lineFeed) - p)
                                           : pieceAt + span;
            next = lineFeed != nullptr ? pieceEnd + 1 : pieceEnd;
            if (position < next || next >= end) {
                break;
            }
            pieceAt = next;
            ++pieceLine;
        }
        if (pieceLine >= info.bodyLineCount()) {
            return;
        }
        const std::string_view text = trimmedRight(std::string_view(
            base + (pieceAt - baseOffset), static_cast<std::size_t>(pieceEnd - pieceAt)));
        if (auto match = pattern_.findIn(text)) {
            offer(part.distance,
                  FoundPlace{part.index, true, static_cast<std::int32_t>(pieceLine), *match});
            return;
        }
        if (next >= end || cancelled_) {
            return;
        }
        // Nothing in this piece: go on after it.
        at = base + (next - baseOffset);
        pieceAt = next;
        ++pieceLine;
    }
}
