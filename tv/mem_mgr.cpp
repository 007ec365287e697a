#include "tv/mem_mgr.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The pool is taken with malloc, not operator new: making it again must never run the
// new-handler, which would release the very pool that is being made.
void releaseSafetyPool();

// The default pool exists from the start, so that lowMemory() is false until memory runs out.
// It is never freed at exit: a failing allocation during shut-down may still run the handler.
// The block is taken atomically: the handler may run on several threads at once (a mailbox is
// opened by several), and only one of them may free it.
struct SafetyPool {
    std::size_t size = TVMemMgr::defaultSafetyPoolSize;
    std::atomic<void*> block{nullptr};

    SafetyPool() : block(std::malloc(size)) { std::set_new_handler(releaseSafetyPool); }
    SafetyPool(const SafetyPool&) = delete;
    SafetyPool& operator=(const SafetyPool&) = delete;
};

SafetyPool& pool() {
    static SafetyPool thePool;
    return thePool;
}

// Runs when operator new finds no memory. The first time the pool gives its memory back, so
// that the allocation can be retried and succeed; with no pool left the allocation fails.
void releaseSafetyPool() {
    void* block = pool().block.exchange(nullptr);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    std::free(block);
}

// Put back when someone else replaced it.
void installHandler() {
    if (std::get_new_handler() != releaseSafetyPool) {
        std::set_new_handler(releaseSafetyPool);
    }
}

[[maybe_unused]] const bool poolMadeAtStart = (pool(), true);

} // namespace

void TVMemMgr::resizeSafetyPool(std::size_t size) {
    SafetyPool& p = pool();
    installHandler();
    std::free(p.block.exchange(nullptr));
    p.size = size;
    if (size > 0) {
        p.block = std::malloc(size);
    }
}

std::size_t TVMemMgr::safetyPoolSize() {
    return pool().size;
}

bool TVMemMgr::safetyPoolExhausted() {
    const SafetyPool& p = pool();
    return p.size > 0 && p.block == nullptr;
}

void TVMemMgr::restoreSafetyPool() {
    SafetyPool& p = pool();
    installHandler();
    if (p.size > 0 && p.block == nullptr) {
        p.block = std::malloc(p.size);
    }
}

bool lowMemory() {
    return TVMemMgr::safetyPoolExhausted();
}
