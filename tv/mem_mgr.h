#pragma once

#include <cstddef>

// The safety pool: a block held back so that an allocation that fails can be given memory
// once more (the new-handler releases the pool) and the program can still say "Out of memory."
// and go on. Once the pool is gone, lowMemory() is true until the pool is made again on idle.
class TVMemMgr {
public:
    static constexpr std::size_t defaultSafetyPoolSize = 4096;

    // Frees the current pool and allocates one of the given size (the size is kept for later
    // re-makes). Also installs the new-handler on first use.
    static void resizeSafetyPool(std::size_t size = defaultSafetyPoolSize);
    static std::size_t safetyPoolSize();
    // True when the pool has been released (or could not be made) and not made again.
    static bool safetyPoolExhausted();
    // Makes the pool again when it is gone and memory allows; called on idle.
    static void restoreSafetyPool();
};

// The framework's low-memory test: the safety pool has been touched.
bool lowMemory();
