#pragma once

#include <cstddef>
#include <string_view>

class MailboxOutput;
class MboxReader;

// One message of an input as far as it has been read, over the reader's window: offsets
// count from the message's first byte, so that they keep their meaning when the window moves
// or lets go of what lies before an offset. The output may refer to the bytes held; it is
// flushed before they move.
class MessageWindow {
public:
    // The reader's window begins at the message's offset begin.
    MessageWindow(MboxReader& reader, MailboxOutput& output, std::size_t begin);

    // The offsets of the first byte held and of the byte after the last one.
    std::size_t begin() const { return begin_; }
    std::size_t end() const { return begin_ + text_.size(); }
    char operator[](std::size_t at) const { return text_[at - begin_]; }
    // Bytes from..to, all held.
    std::string_view view(std::size_t from, std::size_t to) const {
        return text_.substr(from - begin_, to - from);
    }
    // The held bytes from from on.
    std::string_view from(std::size_t at) const { return text_.substr(at - begin_); }
    // Where the first line feed at or after from lies; npos when none is held.
    std::size_t lineFeedFrom(std::size_t from) const;

    // Reads on after letting go of the bytes before keepFrom (begin() keeps them all). False
    // when nothing more came: the file has ended (atEnd()) or the window is full.
    bool more(std::size_t keepFrom);
    bool atEnd() const;
    // The message ends at offset end: the reader's window begins there afterwards.
    void finish(std::size_t end);

private:
    MboxReader& reader_;
    MailboxOutput& output_;
    std::size_t begin_;
    std::string_view text_;
};
