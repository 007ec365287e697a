#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

typedef struct _GMimePart GMimePart;

// The content of a part with its transfer encoding (base64, quoted-printable, uuencode)
// undone, read from the mailbox file piece by piece: a part of any size is never held whole.
class PartContent {
public:
    // Takes each decoded piece; false stops the reading.
    using Sink = std::function<bool(std::string_view piece)>;

    // Hands the part's decoded bytes to sink in order. The count of the bytes handed on; -1
    // when the sink stopped it.
    static std::int64_t decode(GMimePart* part, const Sink& sink);
};
