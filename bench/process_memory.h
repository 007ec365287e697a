#pragma once

// The benchmarks' memory figures, read from the allocator and the kernel.
class ProcessMemory {
public:
    // Bytes the allocator has handed out and not got back.
    static long long heapInUse();
    // The peak resident set of the process, in bytes.
    static long long peakResidentBytes();
    // The resident set now, in bytes.
    static long long residentBytes();
    // Gives freed memory back and starts the peak afresh from what is resident now (Linux 4.0
    // on), so that one step's peak can be told after another's. False when the peak cannot be
    // reset: then the figure is the growth over the earlier peak.
    static bool startPeakAfresh();
    // The peak to measure from: what is resident now when the peak could start afresh.
    static long long peakBase() {
        return startPeakAfresh() ? residentBytes() : peakResidentBytes();
    }
};
