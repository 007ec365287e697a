#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// One line of the file dialog's list: a file, a subdirectory or the parent "..".
struct TFileEntry {
    std::string name;         // the name in the directory, bytes as stored
    std::int64_t size = 0;    // bytes; 0 for directories
    std::time_t modified = 0; // last change, seconds since the epoch
    bool isDirectory = false;

    // The name as the dialog shows it: a directory ends in '/'.
    std::string shownName() const { return isDirectory ? name + '/' : name; }

    friend bool operator==(const TFileEntry&, const TFileEntry&) = default;
};
