#include "mailbox/read_ahead.h"

#include "mailbox/read_buffer.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <unistd.h>

ReadAhead::ReadAhead(int descriptor, std::int64_t start, unsigned threads, std::size_t slotSize)
    // A chunk holds at least what a fill may want beside the kept bytes.
    : fd_(descriptor), start_(start < 0 ? 0 : start),
      slotSize_(slotSize < frontRoom ? frontRoom : slotSize) {
    // One slot the caller works on, one ready for it, one for each thread to read into.
    slots_.resize(threads + 2);
    for (Slot& slot : slots_) {
        slot.bytes =
            std::make_unique_for_overwrite<char[]>(frontRoom + slotSize_ + ReadBuffer::slack);
    }
    threads_.reserve(threads);
    try {
        for (unsigned i = 0; i < threads; ++i) {
            threads_.emplace_back([this] { read(); });
        }
    } catch (const std::system_error&) {
        startedSome();
    } catch (const std::bad_alloc&) {
        // No room for a thread's state: the threads already started read on.
        startedSome();
    }
}

void ReadAhead::startedSome() const {
    if (threads_.empty()) {
        throw;
    }
}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    freed_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

ReadAhead::Chunk ReadAhead::next(const char* kept, std::size_t keptSize) {
    const std::uint64_t number = taken_;
    Slot& slot = slots_[number % slots_.size()];
    bool last = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        consumerWaiting_ = true;
        filled_.wait(lock, [&] { return slot.filled && slot.sequence == number; });
        consumerWaiting_ = false;
        last = slot.size < slotSize_;
    }
    // The slot is the caller's until the next call; the kept bytes lie in the one before it,
    // which the threads get back only now.
    char* data = slot.bytes.get() + frontRoom - keptSize;
    if (keptSize > 0) {
        std::memcpy(data, kept, keptSize);
    }
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        taken_ = number + 1;
        wake = waitingThreads_ > 0;
    }
    if (wake) {
        freed_.notify_one();
    }
    return {data, keptSize + slot.size, last};
}

void ReadAhead::read() {
    for (;;) {
        std::uint64_t number = 0;
        Slot* slot = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // A slot is free once the caller has gone past it: it holds one at a time.
            const auto mayClaim = [this] {
                const std::uint64_t held = taken_ == 0 ? 0 : taken_ - 1;
                return stopping_ || ended_ || claimed_ < held + slots_.size();
            };
            ++waitingThreads_;
            freed_.wait(lock, mayClaim);
            --waitingThreads_;
            if (stopping_ || ended_) {
                return;
            }
            number = claimed_++;
            slot = &slots_[number % slots_.size()];
            slot->sequence = number;
            slot->filled = false;
        }
        const std::size_t size = readSlot(slot->bytes.get() + frontRoom,
                                          start_ + static_cast<std::int64_t>(number * slotSize_));
        std::memset(slot->bytes.get() + frontRoom + size, 0, ReadBuffer::slack);
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slot->size = size;
            slot->filled = true;
            ended_ = ended_ || size < slotSize_;
            wake = consumerWaiting_;
        }
        if (wake) {
            filled_.notify_one();
        }
        if (size < slotSize_) {
            freed_.notify_all(); // the others need not read on
            return;
        }
    }
}

// A read that gives nothing, or fails, ends the file there.
std::size_t ReadAhead::readSlot(char* into, std::int64_t position) const {
    std::size_t size = 0;
    while (size < slotSize_) {
        const ssize_t got =
            ::pread(fd_, into + size, slotSize_ - size, position + static_cast<std::int64_t>(size));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    return size;
}
