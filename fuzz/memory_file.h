#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Bytes as a regular file that lives only in memory: the fuzz targets hand the code under
// test a real path without touching the disk.
class MemoryFile {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool valid() const { return fd_ >= 0; }
    // A path that opens the file, valid while this object lives.
    std::string path() const;

private:
    int fd_;
};
