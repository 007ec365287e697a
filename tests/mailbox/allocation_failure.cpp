/*
 * Replaces the program's global operator new and delete with versions over malloc and free, so
 * that a test can pick the allocation that fails. failAt sets up the shared counters,
 * decideFailure consults them once per allocation, and allocate turns a failure into the usual
 * new-handler loop.
 */
#include "allocation_failure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Atomic: a scan's helper threads allocate too.
struct Injection {
    std::atomic<bool> armed{false};
    std::atomic<bool> once{false};
    std::atomic<long> target{0};
    std::atomic<long> seen{0};
};

Injection injection;

} // namespace

namespace allocation_failure {

void failAt(long n, bool once) {
    injection.seen = 0;
    injection.target = n;
    injection.once = once;
    // Set last, so a thread that sees it armed also sees the new target and a count restarted at
    // zero.
    injection.armed = true;
}

void disarm() {
    injection.armed = false;
    injection.seen = 0;
}

long allocationsSeen() {
    return injection.seen;
}

#ifdef WQ_SANITIZED
bool available() {
    return false;
}
#else
bool available() {
    return true;
}
#endif

} // namespace allocation_failure

#ifndef WQ_SANITIZED

namespace {

bool decideFailure() {
    if (!injection.armed) {
        return false;
    }
    // With target 3 the first two calls count 1 and 2 and pass; the third is not below 3 and
    // fails.
    if (++injection.seen < injection.target) {
        return false;
    }
    if (injection.once) {
        injection.armed = false;
    }
    return true;
}

void* allocate(std::size_t size) {
    bool fail = decideFailure();
    for (;;) {
        if (!fail) {
            // malloc(0) may return null, which would look like a lack of memory.
            if (void* block = std::malloc(size == 0 ? 1 : size)) {
                return block;
            }
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
        // In once mode decideFailure has already disarmed, so the retry reaches malloc. Otherwise
        // the loop keeps calling the handler until it throws, disarms or is uninstalled.
        fail = fail && injection.armed;
    }
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

#endif
