/*
 * Gives GMime a read-only stream over a range of a file. GMime calls it through the function table
 * that the class init fills, and streamRead() serves those calls from a buffer that fill() loads
 * with pread. Positions and bounds are offsets in the whole file, not in the range. Since pread
 * leaves the descriptor's own offset alone, several streams can share one descriptor; none of them
 * closes it, so it must stay open as long as they are read.
 */
#include "mime/mailbox_stream.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// GMime's parser asks for a few KiB at a time; one pread fills this much.
constexpr std::size_t readAhead = 64 * 1024;

// GObject needs the parent as the first member, which is also what lets self() cast between the
// two types. The buffer holds the file's bytes [bufferStart, bufferStart + bufferLength); a length
// of 0 means it holds none.
struct WqMailboxStream {
    GMimeStream parent;
    int descriptor;
    bool ended;   // the file gave no more bytes before the range's end
    char* buffer; // readAhead bytes, made at the first read
    gint64 bufferStart;
    gsize bufferLength;
};

struct WqMailboxStreamClass {
    GMimeStreamClass parent;
};

GType wq_mailbox_stream_get_type();

G_DEFINE_TYPE(WqMailboxStream, wq_mailbox_stream, GMIME_TYPE_STREAM)

WqMailboxStream* self(GMimeStream* stream) {
    return reinterpret_cast<WqMailboxStream*>(stream);
}

void wq_mailbox_stream_init(WqMailboxStream* stream) {
    stream->descriptor = -1;
    stream->ended = false;
    stream->buffer = nullptr;
    stream->bufferStart = 0;
    stream->bufferLength = 0;
}

void finalize(GObject* object) {
    // The stream owns its buffer but not the descriptor. g_free accepts null, which is what a
    // stream that was never read has here.
    g_free(self(GMIME_STREAM(object))->buffer);
    G_OBJECT_CLASS(wq_mailbox_stream_parent_class)->finalize(object);
}

// Fills the buffer from the stream's position; false at the end of the file.
bool fill(WqMailboxStream* stream) {
    GMimeStream* base = &stream->parent;
    if (stream->buffer == nullptr) {
        stream->buffer = static_cast<char*>(g_malloc(readAhead));
    }
    // Stops at the range's end: at 100000 in a range that ends at 130000, 30000 bytes are asked
    // for, not 65536. streamRead() calls with the position before that end, so a result of 0 means
    // the end of the file.
    const gint64 wanted = std::min<gint64>(readAhead, base->bound_end - base->position);
    ssize_t got = -1;
    do {
        got = ::pread(stream->descriptor, stream->buffer, static_cast<std::size_t>(wanted),
                      base->position);
    } while (got < 0 && errno == EINTR);
    // A read error ends the message there, as the end of the file would.
    if (got <= 0) {
        stream->ended = true;
        stream->bufferLength = 0;
        return false;
    }
    stream->bufferStart = base->position;
    stream->bufferLength = static_cast<gsize>(got);
    return true;
}

ssize_t streamRead(GMimeStream* base, char* out, size_t length) {
    WqMailboxStream* stream = self(base);
    size_t done = 0;
    while (done < length && base->position < base->bound_end && !stream->ended) {
        const gint64 inBuffer = base->position - stream->bufferStart;
        // The position lies outside the buffer once that is used up or after a longer seek; a seek
        // inside it costs no new read.
        if (stream->bufferLength == 0 || inBuffer < 0 ||
            inBuffer >= static_cast<gint64>(stream->bufferLength)) {
            if (!fill(stream)) {
                break;
            }
            continue;
        }
        const gint64 bufferEnd = std::min<gint64>(
            stream->bufferStart + static_cast<gint64>(stream->bufferLength), base->bound_end);
        const size_t part = static_cast<size_t>(
            std::min<gint64>(bufferEnd - base->position, static_cast<gint64>(length - done)));
        std::memcpy(out + done, stream->buffer + inBuffer, part);
        done += part;
        base->position += static_cast<gint64>(part);
    }
    return static_cast<ssize_t>(done);
}

ssize_t streamWrite(GMimeStream*, const char*, size_t) {
    errno = EBADF;
    return -1;
}

int streamFlush(GMimeStream*) {
    return 0;
}

int streamClose(GMimeStream*) {
    return 0;
}

gboolean streamEos(GMimeStream* base) {
    return base->position >= base->bound_end || self(base)->ended;
}

int streamReset(GMimeStream* base) {
    base->position = base->bound_start;
    self(base)->ended = false;
    return 0;
}

gint64 streamSeek(GMimeStream* base, gint64 offset, GMimeSeekWhence whence) {
    gint64 target = offset;
    if (whence == GMIME_STREAM_SEEK_CUR) {
        target = base->position + offset;
    } else if (whence == GMIME_STREAM_SEEK_END) {
        target = base->bound_end + offset;
    }
    // The end itself is a valid target. A refused seek leaves the position as it was.
    if (target < base->bound_start || target > base->bound_end) {
        errno = EINVAL;
        return -1;
    }
    // Bytes before the point where the file ended may still be readable; a move forward keeps the
    // mark.
    if (target < base->position) {
        self(base)->ended = false;
    }
    base->position = target;
    return target;
}

gint64 streamTell(GMimeStream* base) {
    return base->position;
}

gint64 streamLength(GMimeStream* base) {
    return base->bound_end - base->bound_start;
}

// The new stream has a buffer and a position of its own and shares just the descriptor.
GMimeStream* streamSubstream(GMimeStream* base, gint64 start, gint64 end) {
    return MailboxStream::create(self(base)->descriptor, start, end);
}

void wq_mailbox_stream_class_init(WqMailboxStreamClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = finalize;
    GMimeStreamClass* stream = GMIME_STREAM_CLASS(klass);
    stream->read = streamRead;
    stream->write = streamWrite;
    stream->flush = streamFlush;
    stream->close = streamClose;
    stream->eos = streamEos;
    stream->reset = streamReset;
    stream->seek = streamSeek;
    stream->tell = streamTell;
    stream->length = streamLength;
    stream->substream = streamSubstream;
}

} // namespace

GMimeStream* MailboxStream::create(int descriptor, std::int64_t start, std::int64_t end) {
    auto* stream =
        static_cast<WqMailboxStream*>(g_object_new(wq_mailbox_stream_get_type(), nullptr));
    stream->descriptor = descriptor;
    // An end before the start gives an empty range. The caller receives the new stream's one
    // reference and has to release it.
    g_mime_stream_construct(&stream->parent, start, std::max(start, end));
    return &stream->parent;
}
