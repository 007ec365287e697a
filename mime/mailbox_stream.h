#pragma once

#include <cstdint>

typedef struct _GMimeStream GMimeStream;

// A GMime stream over a byte range of the open mailbox file, read with pread at positions of
// its own: it never moves the descriptor's offset, which the collection's readers share, and
// it copies nothing of the file but what it buffers. Positions are the file's own (GMime's
// bounded streams count from the file's start). A file that ends before the range does is the
// stream's end. Substreams share the descriptor, which the caller keeps open longer.
class MailboxStream {
public:
    // A new stream (one reference) over bytes [start, end) of the file.
    static GMimeStream* create(int descriptor, std::int64_t start, std::int64_t end);
};
