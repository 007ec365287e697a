/*
 * Reads a part's stored bytes in pieces of 64 KiB, undoes the transfer encoding and passes each
 * result to the caller's sink. One decoder state lives through the whole loop and is flushed after
 * it, and the running total counts decoded bytes, not stored ones.
 */
#include "mime/part_content.h"

#include <gmime/gmime.h>

#include <vector>

namespace {

constexpr std::size_t pieceSize = 64 * 1024;

bool transferEncoded(GMimeContentEncoding encoding) {
    return encoding == GMIME_CONTENT_ENCODING_BASE64 ||
           encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE ||
           encoding == GMIME_CONTENT_ENCODING_UUENCODE;
}

} // namespace

std::int64_t PartContent::decode(GMimePart* part, const Sink& sink) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (content == nullptr) {
        return 0;
    }
    GMimeStream* stream = g_mime_data_wrapper_get_stream(content);
    // Several calls may read the same content, so each one starts again from its beginning.
    if (stream == nullptr || g_mime_stream_reset(stream) != 0) {
        return 0;
    }
    const GMimeContentEncoding encoding = g_mime_data_wrapper_get_encoding(content);
    const bool encoded = transferEncoded(encoding);
    GMimeEncoding state;
    g_mime_encoding_init_decode(&state, encoding);
    std::vector<char> in(pieceSize);
    // Other encodings need no second buffer: their pieces go to the sink straight from `in`.
    std::vector<char> out(encoded ? g_mime_encoding_outlen(&state, pieceSize) : 0);
    std::int64_t total = 0;
    while (true) {
        const ssize_t got = g_mime_stream_read(stream, in.data(), in.size());
        if (got <= 0) {
            break;
        }
        std::string_view piece(in.data(), static_cast<std::size_t>(got));
        if (encoded) {
            // The state carries an incomplete group, such as two of base64's four characters, over
            // to the next piece.
            const std::size_t made =
                g_mime_encoding_step(&state, in.data(), static_cast<std::size_t>(got), out.data());
            piece = std::string_view(out.data(), made);
        }
        total += static_cast<std::int64_t>(piece.size());
        // A piece of line breaks alone can decode to nothing; the sink is not called for it.
        if (!piece.empty() && !sink(piece)) {
            return -1;
        }
    }
    if (encoded) {
        const std::size_t made = g_mime_encoding_flush(&state, nullptr, 0, out.data());
        total += static_cast<std::int64_t>(made);
        if (made > 0 && !sink(std::string_view(out.data(), made))) {
            return -1;
        }
    }
    return total;
}
