#pragma once

#include <cstdint>

// How a mailbox file ends as the program's reader sees it, so that messages added after its
// end read as messages of their own: read from its first byte with the reader's own rules
// (pieces of at most 510 characters, the "Content-Length: " numbers, the line counts' limit),
// keeping nothing but the state at the end.
class MailboxEnding {
public:
    // Reads the size bytes of the file from its start; fd is not moved.
    MailboxEnding(int fd, std::int64_t size);

    // The bytes that the last message's body still lacks: what its "Content-Length: " number
    // claims beyond the end of the file; 0 when its body is complete.
    std::int64_t shortBy() const { return shortBy_; }
    // The file ends inside the lines of a header, before the empty line that would end it.
    bool insideHeader() const { return insideHeader_; }
    // The file is empty or its last byte is a line feed.
    bool lastLineEnded() const { return lastLineEnded_; }

private:
    std::int64_t shortBy_ = 0;
    bool insideHeader_ = false;
    bool lastLineEnded_ = true;
};
