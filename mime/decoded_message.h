#pragma once

#include "mailbox/body_line.h"

#include <cstdint>
#include <string>
#include <vector>

// One part of a message that holds no other parts, as the Attachments dialog lists it.
struct MessagePart {
    std::int32_t number = 0; // from 1, in the order of the message
    std::string type;        // "type/subtype" in small letters
    std::string name;      // the part's file name as the message gives it, printable; may be empty
    std::int64_t size = 0; // its decoded bytes, as saving it writes them
};

// A message as the message window shows it in decoded mode: its text lines, quoted ones
// marked, and its parts.
struct DecodedMessage {
    // Lines [first, end) that show the bytes of a text in an unknown or undeclared character
    // set as they are; every other line is valid UTF-8.
    struct Span {
        std::int32_t first = 0;
        std::int32_t end = 0;
    };

    std::vector<BodyLine> lines;
    std::vector<MessagePart> parts;
    std::vector<Span> shownAsBytes;
};
