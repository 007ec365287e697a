#pragma once

#include <cstdint>
#include <optional>
#include <string>

class SendDirectory;

// How putting the trailer into an outgoing file went.
enum class TrailerResult { written, notOpened, notWritten };

// Appends the signature and the dated line (trailerText) to a message just edited. A file
// that the editor removed is made again and then holds only the trailer; one that it replaced
// by a link is not written through (notWritten), nor is one cut short by a full disk.
TrailerResult appendTrailer(const SendDirectory& directory, const std::string& fileName);

// For a message kept from earlier and sent now: when its last line is the trailer's dated
// line, only that line's date is replaced by today's, every other byte (the line end after it
// too) staying as it was; a file without one gets the trailer as a new message does.
TrailerResult renewTrailer(const SendDirectory& directory, const std::string& fileName);

// Where the date of the dated line lies in the file open at fd: the file's last line, after
// which one line end (LF or CR LF) at most follows, beginning with trailerDatePrefix. Nothing
// when the last line is another or the file cannot be read.
struct TrailerDatePlace {
    std::int64_t dateStart = 0;
    // The bytes after the date: "", "\n" or "\r\n".
    std::string lineEnd;
};
std::optional<TrailerDatePlace> findTrailerDate(int fd);
