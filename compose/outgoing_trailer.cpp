/*
 * Puts the signature and dated line at the end of a message, or renews only the date there. The
 * search reads backwards from the end at explicit offsets, so it neither needs nor moves the
 * descriptor's position, and the offset it finds is where the file is cut before the new date is
 * written. When it finds no dated line, renewing falls back on the same appending as for a new
 * message.
 */
#include "compose/outgoing_trailer.h"

#include "base/settings.h"
#include "compose/send_directory.h"
#include "compose/text_file.h"
#include "compose/trailer.h"
#include "tv/platform/write_all.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads `length` bytes at `offset`; false when they cannot all be read.
bool readAt(int fd, char* into, std::size_t length, off_t offset) {
    // pread may give fewer bytes than asked, so the loop goes on from where it stopped. A result
    // of 0 means the file ends too early and counts as failure.
    while (length > 0) {
        const ssize_t n = ::pread(fd, into, length, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        into += n;
        length -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// Where the line that ends at `end` begins: after the last line feed before it, or at 0.
std::optional<off_t> lineStartBefore(int fd, off_t end) {
    // Goes back block by block, so a long last line costs more reads but no more memory. With end
    // at 5000 the first block covers 904 to 5000 and the next 0 to 904. A line feed at block[i -
    // 1] makes from + i the start, the byte after it.
    char block[4096];
    while (end > 0) {
        const off_t from = end > static_cast<off_t>(sizeof block) ? end - sizeof block : 0;
        const auto length = static_cast<std::size_t>(end - from);
        if (!readAt(fd, block, length, from))
            return std::nullopt;
        for (std::size_t i = length; i > 0; --i) {
            if (block[i - 1] == '\n')
                return from + static_cast<off_t>(i);
        }
        end = from;
    }
    return 0;
}

TrailerResult appendTo(int fd, const std::string& fileName, const SendDirectory& directory) {
    auto file = TextFile::adopt(fd);
    // A link at that name is told apart from other failures to open: it gives notWritten.
    if (!file)
        return directory.isLink(fileName) ? TrailerResult::notWritten : TrailerResult::notOpened;
    file->stream() << trailerText(settings.SIGN, trailerDate());
    // The result of close decides, as buffered text may reach the disk only then.
    return file->close() ? TrailerResult::written : TrailerResult::notWritten;
}

} // namespace

std::optional<TrailerDatePlace> findTrailerDate(int fd) {
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const off_t size = status.st_size;
    char tail[2] = {0, 0};
    // An empty file reads no tail at all; its line of length 0 is then too short for the prefix
    // below.
    const off_t tailLength = size >= 2 ? 2 : size;
    if (!readAt(fd, tail, static_cast<std::size_t>(tailLength), size - tailLength))
        return std::nullopt;
    TrailerDatePlace place;
    // CR LF has to be tested first, since it ends in a line feed too.
    if (tailLength == 2 && tail[0] == '\r' && tail[1] == '\n')
        place.lineEnd = "\r\n";
    else if (tailLength >= 1 && tail[tailLength - 1] == '\n')
        place.lineEnd = "\n";
    // Only one line end is taken off: 100 bytes ending in CR LF give 98. A file that ends in an
    // empty line therefore has that empty line as its last, and no date is found.
    const off_t lineEnd = size - static_cast<off_t>(place.lineEnd.size());
    const std::optional<off_t> lineStart = lineStartBefore(fd, lineEnd);
    const auto prefixLength = static_cast<off_t>(trailerDatePrefix.size());
    if (!lineStart || lineEnd - *lineStart < prefixLength)
        return std::nullopt;
    std::string prefix(trailerDatePrefix.size(), '\0');
    if (!readAt(fd, prefix.data(), prefix.size(), *lineStart) || prefix != trailerDatePrefix)
        return std::nullopt;
    place.dateStart = *lineStart + prefixLength;
    return place;
}

TrailerResult appendTrailer(const SendDirectory& directory, const std::string& fileName) {
    return appendTo(directory.openForAppend(fileName), fileName, directory);
}

TrailerResult renewTrailer(const SendDirectory& directory, const std::string& fileName) {
    const int reader = directory.openForReading(fileName);
    // A descriptor below 0 is allowed here and gives no place.
    const std::optional<TrailerDatePlace> place = findTrailerDate(reader);
    if (reader >= 0)
        ::close(reader);
    const int fd = directory.openForAppend(fileName);
    if (!place || fd < 0)
        return appendTo(fd, fileName, directory);
    // At the end of a file opened for appending once it is cut back to where the date began.
    const std::string date = englishDate(trailerDate()) + place->lineEnd;
    // The cut comes first, and when it fails nothing is written, so no second date can follow the
    // old one.
    const bool written =
        ::ftruncate(fd, place->dateStart) == 0 && writeAll(fd, date.data(), date.size());
    // Closed on its own line, so that the descriptor is released after a failed write too.
    const bool closed = ::close(fd) == 0;
    return written && closed ? TrailerResult::written : TrailerResult::notWritten;
}
