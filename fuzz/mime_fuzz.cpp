// libFuzzer target: any bytes as one message, decoded as the message window shows it. Every
// line holds no C0 control but tab, no DEL and no U+0080-U+009F, and is valid UTF-8 unless it
// shows the bytes of a part in an unknown or undeclared character set; every part's listed
// size is what saving it writes. The input's first line is also decoded as a header value
// with encoded words: valid UTF-8 without any control.

#include "fuzz_check.h"
#include "memory_file.h"
#include "mime/encoded_words.h"
#include "mime/message_decoder.h"
#include "mime/mime_library.h"
#include "mime/printable_text.h"
#include "tv/cell_text.h"

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Walks the text by the same strict UTF-8 rule as the decoder: no control in a valid
// sequence, and with `validOnly` no byte outside one.
void requireShowable(std::string_view text, bool validOnly, bool tabAllowed) {
    while (!text.empty()) {
        char32_t code = 0;
        const int length = PrintableText::sequenceAt(text, code);
        if (length == 0) {
            require(!validOnly, "decoded text is valid UTF-8");
            text.remove_prefix(1);
            continue;
        }
        const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
        require(!control || (tabAllowed && code == '\t'), "no control character in a line");
        text.remove_prefix(static_cast<std::size_t>(length));
    }
}

bool shownAsBytes(const DecodedMessage& message, std::size_t line) {
    for (const DecodedMessage::Span& span : message.shownAsBytes) {
        if (line >= static_cast<std::size_t>(span.first) &&
            line < static_cast<std::size_t>(span.end)) {
            return true;
        }
    }
    return false;
}

class Descriptor {
public:
    explicit Descriptor(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MimeLibrary::initialise();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::string header;
    EncodedWords::decode(bytes.substr(0, bytes.find('\n')), header);
    requireShowable(header, true, false);

    MemoryFile file(data, size);
    if (!file.valid()) {
        return 0;
    }
    Descriptor fd(file.path());
    if (fd.get() < 0) {
        return 0;
    }
    const MessageDecoder decoder(fd.get(), 0, static_cast<std::int64_t>(size), cellWidth);
    const std::optional<DecodedMessage> message = decoder.decode();
    if (!message) {
        return 0;
    }
    for (std::size_t i = 0; i < message->lines.size(); ++i) {
        requireShowable(message->lines[i].text, !shownAsBytes(*message, i), true);
    }
    for (const MessagePart& part : message->parts) {
        requireShowable(part.type, true, false);
        requireShowable(part.name, true, false);
        std::int64_t handed = 0;
        const std::int64_t written =
            decoder.writePart(part.number, [&handed](std::string_view piece) {
                handed += static_cast<std::int64_t>(piece.size());
                return true;
            });
        require(written == part.size && handed == part.size, "a part's size is what saving writes");
    }
    return 0;
}
