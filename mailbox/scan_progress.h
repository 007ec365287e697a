#pragma once

#include <cstdint>

// Told how far the opening of a mailbox has read, so that a long one can show its progress.
// The scan calls it from its sequential pass, on the thread that opens the mailbox, about
// once every stepBytes and once where the pass ends (unless it reported there already), before
// the messages are put in order; whatever it does there (reading a clock, drawing) delays the
// scan, so it should do little most of the time.
class ScanProgress {
public:
    static constexpr std::int64_t stepBytes = 4 << 20;

    virtual ~ScanProgress() = default;

    // bytesRead of the file's fileSize bytes (as the file was when the scan began) have been
    // scanned; bytesRead grows from call to call and passes fileSize only if the file grew.
    virtual void scanned(std::int64_t bytesRead, std::int64_t fileSize) = 0;
};
