/*
 * Keeps message offsets steady over a moving buffer: begin_ is the offset of the buffer's first
 * byte, and more() advances it by exactly what it consumes.
 */
#include "tools/message_window.h"

#include "tools/mailbox_output.h"
#include "tools/mbox_reader.h"

#include <cstring>

MessageWindow::MessageWindow(MboxReader& reader, MailboxOutput& output, std::size_t begin)
    : reader_(reader), output_(output), begin_(begin), text_(reader.text()) {}

// An offset at or past end() gives npos, so a caller can ask before reading on.
std::size_t MessageWindow::lineFeedFrom(std::size_t from) const {
    const std::size_t at = from - begin_;
    if (at >= text_.size())
        return std::string_view::npos;
    const void* found = std::memchr(text_.data() + at, '\n', text_.size() - at);
    return found == nullptr
               ? std::string_view::npos
               : begin_ + static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
}

bool MessageWindow::more(std::size_t keepFrom) {
    output_.flush();
    if (keepFrom > begin_) {
        reader_.consume(keepFrom - begin_);
        begin_ = keepFrom;
    }
    const bool read = reader_.readMore();
    // Fetched again even when nothing was read, because consuming and reading both change the held
    // text.
    text_ = reader_.text();
    return read;
}

bool MessageWindow::atEnd() const {
    return reader_.atEnd();
}

void MessageWindow::finish(std::size_t end) {
    reader_.consume(end - begin_);
}
