#pragma once

#include "tv/file_entry.h"
#include "tv/view.h"

#include <ctime>
#include <optional>
#include <string>

// The two lines under the file dialog's list: the directory and wildcard as one full path,
// then the focused entry's name, size, date ("Mon dd,yyyy") and time ("hh:mm" on a 12-hour
// clock with "a" or "p").
class TFileInfoPane : public TView {
public:
    explicit TFileInfoPane(const TRect& bounds);

    void draw() override;
    const TPalette& getPalette() const override;

    void setPath(std::string path);
    // Null when nothing is focused.
    void setEntry(const TFileEntry* entry);

    // The date and time columns of one moment, in local time.
    static std::string formatDate(std::time_t when);
    static std::string formatTime(std::time_t when);

private:
    std::string path_;
    std::optional<TFileEntry> entry_;
};
