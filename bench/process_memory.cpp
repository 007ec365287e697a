/*
 * Asks glibc's allocator and the Linux kernel afresh at each call and keeps no figures between
 * calls.
 */
#include "bench/process_memory.h"

#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

long long ProcessMemory::heapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    struct mallinfo2 info = mallinfo2();
    // uordblks leaves out the blocks that malloc mapped singly; hblkhd adds them.
    return static_cast<long long>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

long long ProcessMemory::peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

long long ProcessMemory::residentBytes() {
    long long pages = 0;
    long long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    // 1000 pages of 4096 bytes give 4,096,000; an unreadable statm gives 0.
    return resident * static_cast<long long>(::sysconf(_SC_PAGESIZE));
}

bool ProcessMemory::startPeakAfresh() {
    ::malloc_trim(0);
    // The trim comes first because the peak restarts from what is still resident.
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (refs == nullptr) {
        return false;
    }
    bool done = std::fputs("5", refs) >= 0;
    // fputs may only buffer the text, so the kernel's refusal can first show at fclose.
    return std::fclose(refs) == 0 && done;
}
