#include "compose/file_digest.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

void FileDigest::add(std::string_view bytes) {
    constexpr std::uint64_t prime = 1099511628211ull;
    for (char c : bytes) {
        hash_ = (hash_ ^ static_cast<unsigned char>(c)) * prime;
    }
    length_ += bytes.size();
}

std::optional<FileDigest> FileDigest::ofDescriptor(int fd) {
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    FileDigest digest;
    char buffer[8192];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return digest;
        digest.add(std::string_view(buffer, static_cast<std::size_t>(n)));
        offset += n;
    }
}
