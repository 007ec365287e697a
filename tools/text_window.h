#pragma once

#include <string_view>

// The text that the message converter reads, from a message's start: what has been read so
// far, and more on request.
class TextWindow {
public:
    virtual ~TextWindow() = default;
    virtual std::string_view text() const = 0;
    // Adds to the end of text(), which may move (views into it end). False when nothing more
    // comes.
    virtual bool readMore() = 0;
};
