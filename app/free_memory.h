#pragma once

#include <cstdint>
#include <exception>

// Raised when the allocator reports its heap damaged. glibc offers no such check on demand,
// so there it is never raised.
class heap_error : public std::exception {
public:
    const char* what() const noexcept override { return "the heap is damaged"; }
};

// The bytes the program could still allocate: what the allocator holds free plus what the
// process can still get from the system (the smaller of the memory available and the room left
// under its address-space and data limits). Allocates nothing.
std::uint64_t totalFreeMemory();
