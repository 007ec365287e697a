#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Reads a file from a position on, in order, on threads of its own: each thread copies the
// next slot of the file from the page cache while the reader works on an earlier one, so that
// the copying, which costs a single thread as much as a line count of the file, leaves the
// thread that finds the messages. A slot that reads short (the file's end, or a read error,
// as ReadBuffer takes it) is the last; what lies beyond it is never handed out.
class ReadAhead {
public:
    // Room before each chunk for the bytes of the one before that were not used yet.
    static constexpr std::size_t frontRoom = 4096;
    // Large slots: each one handed over wakes a thread, and the copy runs longer between.
    static constexpr std::size_t defaultSlotSize = 2 << 20;

    struct Chunk {
        char* data;       // the kept bytes, then the chunk's own
        std::size_t size; // of both
        bool last;        // nothing follows it
    };

    // Slots of at least frontRoom bytes. Throws std::bad_alloc or std::system_error when the
    // slots or not one thread can be had.
    ReadAhead(int descriptor, std::int64_t start, unsigned threads,
              std::size_t slotSize = defaultSlotSize);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    std::int64_t start() const { return start_; }
    // The next chunk of the file (waits for it) with the kept bytes, at most frontRoom of them,
    // copied before it; the chunk handed out before, where they may lie, goes back to the
    // threads. The 64 bytes after the chunk are readable and zero. Not after the last chunk.
    Chunk next(const char* kept, std::size_t keptSize);

private:
    struct Slot {
        std::unique_ptr<char[]> bytes;
        std::uint64_t sequence = ~std::uint64_t{0}; // the slot's number in file order
        std::size_t size = 0;
        bool filled = false;
    };

    // In a failed start: rethrows unless some thread is running.
    void startedSome() const;
    void read();
    std::size_t readSlot(char* into, std::int64_t position) const;

    int fd_;
    std::int64_t start_;
    std::size_t slotSize_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable filled_;
    std::condition_variable freed_;
    std::uint64_t claimed_ = 0; // the next slot number a thread reads
    std::uint64_t taken_ = 0;   // the next slot number handed out
    unsigned waitingThreads_ = 0;
    bool consumerWaiting_ = false;
    bool ended_ = false;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
