/*
 * Replays a mailbox from its first byte to find the state in which its end leaves a reader. The
 * constructor repeats two loops over one LineReader: the first collects a header and the length it
 * announces, the second spends that length on body pieces, until the reader reports failure. What
 * was still pending at that moment becomes the result.
 */
#include "tools/mailbox_ending.h"

#include "mailbox/body_line.h"
#include "mailbox/content_length_field.h"
#include "mailbox/line_reader.h"

#include <limits>
#include <optional>
#include <unistd.h>

namespace {

constexpr std::size_t readBufferSize = 1u << 20;
constexpr std::int32_t countLimit = std::numeric_limits<std::int32_t>::max();

// A header line as the reader takes it: up to its first NUL, trimmed at the right.
std::string_view headerLine(std::string_view piece) {
    const std::size_t nul = piece.find('\0');
    return trimmedRight(nul == std::string_view::npos ? piece : piece.substr(0, nul));
}

} // namespace

MailboxEnding::MailboxEnding(int fd, std::int64_t size) {
    char last = '\n';
    if (size > 0 && ::pread(fd, &last, 1, size - 1) != 1)
        last = '\n';
    lastLineEnded_ = last == '\n';

    LineReader reader(fd, readBufferSize);
    ContentLengthField lengthField;
    while (!reader.failed()) {
        std::optional<std::int64_t> length;
        bool seen = false;
        std::int32_t lines = 0;
        lengthField.start();
        while (!reader.failed() && lines < countLimit) {
            const std::string_view line = headerLine(reader.readPiece());
            if (line.empty()) {
                // Empty lines before the first header line are passed over; only one after it ends
                // the header.
                if (seen && !reader.failed())
                    break;
                continue;
            }
            seen = true;
            ++lines;
            lengthField.take(line, length);
        }
        insideHeader_ = seen && reader.failed();
        std::int64_t remaining = length.value_or(0);
        std::int32_t bodyLines = 0;
        while (!reader.failed() && remaining > 0 && bodyLines < countLimit) {
            const std::string_view piece = reader.readPiece();
            if (reader.failed())
                break;
            ++bodyLines;
            const bool carriageReturn = !piece.empty() && piece.back() == '\r';
            // A piece that ends in a carriage return already holds the one byte counted for its
            // line end: "abc\r" and "abc" both cost 4.
            remaining -= static_cast<std::int64_t>(piece.size()) + (carriageReturn ? 0 : 1);
        }
        if (reader.failed() && remaining > 0)
            shortBy_ = remaining;
    }
}
