#pragma once

#include "mime/html_text.h"
#include "search/found_place.h"
#include "search/search_order.h"
#include "search/text_pattern.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

class MessageInfo;
class TMessagesCollection;
class WorkerPool;

// Find in the bodies of a whole mailbox at the speed of reading it: the file is read in large
// chunks in its own order by a pool's workers, each chunk with one pread; in the bodies of
// plain messages the vectorised pass of the pattern finds where a match may begin, and only
// the lines there are looked at, in pieces as the message window shows them. MIME messages
// are decoded one by one. The nearest match in the search's order wins; messages farther than
// a match already found are passed over. It covers the messages the mailbox holds when it
// starts, and runs beside the caller, which waits for it in steps and may cancel it.
class BodyPass {
public:
    static constexpr std::int64_t chunkBytes = 4 << 20;

    // Looks at the messages whose distance in order is below `bound` (every one for 0).
    BodyPass(const TMessagesCollection& mailbox, const TextPattern& pattern, TextCells cells,
             const SearchOrder& order, std::int64_t bound);
    // Cancels what is left and waits for the workers.
    ~BodyPass();
    BodyPass(const BodyPass&) = delete;
    BodyPass& operator=(const BodyPass&) = delete;

    // Hands every chunk to the pool's threads; the caller's thread stays free.
    void start(WorkerPool& pool);
    // True once every chunk has been looked at or given up, waiting up to timeoutMs for it.
    // Rethrows what a worker threw (std::bad_alloc).
    bool waitFor(int timeoutMs);
    void cancel() { cancelled_ = true; }
    // Bytes looked at and to look at in all.
    std::int64_t bytesDone() const { return bytesDone_; }
    std::int64_t bytesTotal() const { return bytesTotal_; }
    // The nearest match, once the pass has ended.
    std::optional<FoundPlace> result() const;

private:
    // The part of one message that a chunk covers: blocks [firstBlock, endBlock) of a plain
    // message's body, bytes [start, end) of the file; or a whole MIME message.
    struct Part {
        std::int32_t index;
        std::int64_t distance;
        std::int32_t firstBlock;
        std::int32_t endBlock;
        std::int64_t start;
        std::int64_t end;
        bool decoded;
    };
    // Parts [first, last) read with one pread of bytes [start, end), or decoded one by one;
    // `bytes` of the file in all.
    struct Chunk {
        std::size_t first;
        std::size_t last;
        std::int64_t start;
        std::int64_t end;
        std::int64_t bytes;
    };

    void plan();
    void planPlain(const MessageInfo& info, std::int32_t index, std::int64_t distance,
                   std::int64_t end);
    void addPart(const Part& part);
    void closeChunk();
    void runChunk(const Chunk& chunk, std::vector<char>& buffer);
    void searchPlain(const Part& part, const char* base, std::int64_t baseOffset,
                     std::int64_t validEnd);
    void searchDecoded(const Part& part);
    bool passedOver(const Part& part) const;
    void offer(std::int64_t distance, const FoundPlace& place);
    void chunkDone(std::int64_t bytes);

    const TMessagesCollection& mailbox_;
    const TextPattern& pattern_;
    TextCells cells_;
    SearchOrder order_;
    std::int64_t bound_;

    std::vector<Part> parts_;
    std::vector<Chunk> chunks_;
    bool chunkOpen_ = false;                 // the last chunk takes further parts
    std::vector<std::vector<char>> buffers_; // one per worker
    WorkerPool* pool_ = nullptr;

    std::atomic<bool> cancelled_{false};
    std::atomic<std::int64_t> bytesDone_{0};
    std::int64_t bytesTotal_ = 0;
    std::atomic<std::int64_t> nearest_{0}; // the distance of the best match so far, 0: none

    mutable std::mutex mutex_;
    std::condition_variable ended_;
    std::size_t chunksLeft_ = 0;
    std::optional<FoundPlace> best_;
    std::int64_t bestDistance_ = 0;
};
