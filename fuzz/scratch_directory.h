#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A private directory under $TMPDIR (or /tmp) for a fuzz target's files, removed with
// everything in it when the object goes.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Replaces the file's content; false when it could not be written whole.
    bool write(const std::string& name, const std::uint8_t* data, std::size_t size) const;

private:
    std::string path_;
};
