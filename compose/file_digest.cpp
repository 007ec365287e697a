/*
 * Computes a digest piece by piece, so a file need not be held in memory whole.
 */
#include "compose/file_digest.h"

#include "compose/whole_file_reader.h"

#include <sys/stat.h>

void FileDigest::add(std::string_view bytes) {
    constexpr std::uint64_t prime = 1099511628211ull;
    for (char c : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended into the hash's upper bits
        // where char is signed.
        hash_ = (hash_ ^ static_cast<unsigned char>(c)) * prime;
    }
    length_ += bytes.size();
}

std::optional<FileDigest> FileDigest::ofDescriptor(int fd) {
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    FileDigest digest;
    if (!readWholeFile(fd, [&digest](std::string_view piece) { digest.add(piece); }))
        return std::nullopt;
    return digest;
}
