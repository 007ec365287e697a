/*
 * Parses a byte range into a GMime tree and holds the one reference to it until destruction.
 */
#include "mime/parsed_message.h"

#include "mime/mailbox_stream.h"
#include "mime/mime_library.h"

#include <gmime/gmime.h>

ParsedMessage::ParsedMessage(int descriptor, std::int64_t start, std::int64_t end) {
    MimeLibrary::initialise();
    GMimeStream* stream = MailboxStream::create(descriptor, start, end);
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    // The parser keeps its own reference to the stream, so create's can go.
    g_object_unref(stream);
    // The parts' contents are substreams of the file, not copies of it.
    g_mime_parser_set_persist_stream(parser, TRUE);
    message_ = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
}

ParsedMessage::~ParsedMessage() {
    if (message_ != nullptr) {
        g_object_unref(message_);
    }
}
