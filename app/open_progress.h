#pragma once

#include "mailbox/scan_progress.h"

#include <cstdint>
#include <string>

class TProgram;
class TProgressBox;

// The progress of opening a mailbox, as the scan reports it: nothing while the opening is
// quick; once it has taken half a second, a box on the desktop with the file's name and a bar,
// drawn again at most four times a second, and at once when the whole file is read. The time
// is the framework's clock, read only when the scan reports. Whatever happens, the box is gone
// when this ends, and the screen under it drawn again.
class OpenProgress : public ScanProgress {
public:
    static constexpr std::uint64_t showAfterMs = 500;
    static constexpr std::uint64_t redrawAfterMs = 250;

    OpenProgress(TProgram& application, const std::string& fileName);
    ~OpenProgress() override;
    OpenProgress(const OpenProgress&) = delete;
    OpenProgress& operator=(const OpenProgress&) = delete;

    void scanned(std::int64_t bytesRead, std::int64_t fileSize) override;

private:
    void show(std::int64_t bytesRead, std::int64_t fileSize);

    TProgram& application_;
    std::string name_;
    std::uint64_t startMs_;
    std::uint64_t drawnMs_ = 0;
    TProgressBox* box_ = nullptr;
    bool failed_ = false;
};
