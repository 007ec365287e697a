#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What a file holds, told apart by its length and a 64-bit FNV-1a hash of its bytes: enough
// to tell whether the user's editor changed a file, without keeping a copy of it.
class FileDigest {
public:
    void add(std::string_view bytes);
    bool operator==(const FileDigest&) const = default;

    // The digest of the regular file open at fd, read from its start; nothing when it is no
    // regular file or cannot be read. fd stays open.
    static std::optional<FileDigest> ofDescriptor(int fd);

private:
    std::uint64_t length_ = 0;
    std::uint64_t hash_ = 14695981039346656037ull;
};
