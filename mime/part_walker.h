#pragma once

#include "mime/decoded_message.h"
#include "mime/html_text.h"
#include "mime/text_lines.h"

#include <cstdint>

typedef struct _GMimeObject GMimeObject;
typedef struct _GMimeMessage GMimeMessage;
typedef struct _GMimePart GMimePart;

// Walks the parts of a parsed message in their order. Every part that holds no other part,
// down to the depth limit, gets the next number from 1, whether it is shown or not (the
// alternatives not shown, too), so that the text's "[n]" lines, the Attachments list and
// saving agree. Either builds the text and the part list, or only finds one part.
class PartWalker {
public:
    // For the text and the parts.
    explicit PartWalker(TextCells cells) : cells_(cells) {}
    // For finding part `number`.
    explicit PartWalker(std::int32_t number) : wanted_(number) {}

    void walk(GMimeMessage* message);
    DecodedMessage result();
    // The part asked for, when it was found.
    GMimePart* found() const { return found_; }

private:
    void walkObject(GMimeObject* object, int depth, bool shown);
    void walkMultipart(GMimeObject* object, int depth, bool shown);
    void walkAttachedMessage(GMimeObject* object, int depth, bool shown);
    void walkLeaf(GMimePart* part, bool shown);
    std::int64_t addText(GMimePart* part, const std::string& type);
    void addHeaderLine(GMimeObject* message, const char* name, bool decodeWords);
    bool finding() const { return wanted_ > 0; }

    TextCells cells_ = nullptr;
    std::int32_t wanted_ = 0;
    GMimePart* found_ = nullptr;
    std::int32_t count_ = 0;
    bool deepNoted_ = false;
    TextLines lines_;
    std::vector<MessagePart> parts_;
    std::vector<DecodedMessage::Span> shownAsBytes_;
};
