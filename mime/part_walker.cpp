/*
 * Walks a GMime tree depth first, either collecting shown lines and a part list or looking for one
 * numbered part. walkObject sends each node to the multipart, attached message or leaf method, and
 * the first two come back to it one level deeper. The `shown` flag goes down with the walk and
 * silences whole branches without skipping them, because leaves are numbered by a running count
 * that has to come out the same in both modes. Leaf text goes through PartContent, then the
 * character set conversion, then TextLines.
 */
#include "mime/part_walker.h"

#include "mime/charset_converter.h"
#include "mime/encoded_words.h"
#include "mime/message_decoder.h"
#include "mime/part_content.h"
#include "mime/part_size.h"
#include "mime/printable_text.h"

#include <gmime/gmime.h>

#include <memory>
#include <string>

namespace {

struct GFreeText {
    void operator()(char* text) const { g_free(text); }
};

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string printableLine(std::string_view text) {
    std::string out;
    PrintableText::append(out, text, PrintableText::Invalid::replace,
                          PrintableText::Spacing::oneLine);
    return out;
}

// "type/subtype" in small letters, printable.
std::string typeOf(GMimeObject* object) {
    GMimeContentType* type = g_mime_object_get_content_type(object);
    if (type == nullptr) {
        return "application/octet-stream";
    }
    // GMime hands over a newly allocated string here, which has to be freed with g_free.
    std::unique_ptr<char, GFreeText> mime(g_mime_content_type_get_mime_type(type));
    return mime ? printableLine(lowered(mime.get())) : std::string("application/octet-stream");
}

bool isMultipartOf(GMimeObject* object, const char* subtype) {
    GMimeContentType* type = g_mime_object_get_content_type(object);
    return type != nullptr && g_mime_content_type_is_type(type, "multipart", subtype);
}

bool isLeafOf(GMimeObject* object, const char* subtype) {
    GMimeContentType* type = g_mime_object_get_content_type(object);
    return GMIME_IS_PART(object) && type != nullptr &&
           g_mime_content_type_is_type(type, "text", subtype);
}

// The alternative that is shown: the plain text, else the HTML (also inside a related part);
// -1 when there is neither, and then every alternative is shown in order.
int chosenAlternative(GMimeMultipart* alternatives) {
    const int count = g_mime_multipart_get_count(alternatives);
    for (int i = 0; i < count; ++i) {
        // A plain part wins even when an HTML one comes before it. Only direct children are looked
        // at, so plain text inside a nested multipart does not count.
        if (isLeafOf(g_mime_multipart_get_part(alternatives, i), "plain")) {
            return i;
        }
    }
    for (int i = 0; i < count; ++i) {
        GMimeObject* part = g_mime_multipart_get_part(alternatives, i);
        if (isLeafOf(part, "html") || isMultipartOf(part, "related")) {
            return i;
        }
    }
    return -1;
}

// A raw header value on one line: folds joined by one blank, leading blanks dropped.
std::string unfolded(std::string_view raw) {
    std::string out;
    bool fold = false;
    for (char c : raw) {
        if (c == '\r' || c == '\n') {
            fold = true;
            continue;
        }
        // Still inside a fold: the blanks that open the continuation line are dropped, and the
        // single blank added below stands for them all. "Re: a\r\n\t b" becomes "Re: a b".
        if (fold && (c == ' ' || c == '\t')) {
            continue;
        }
        // The blank is added only once another character follows, so the line break that ends the
        // value leaves nothing behind.
        if (fold && !out.empty()) {
            out += ' ';
        }
        fold = false;
        out += c;
    }
    const std::size_t first = out.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : out.substr(first);
}

} // namespace

void PartWalker::walk(GMimeMessage* message) {
    if (message == nullptr) {
        return;
    }
    // A null message or an empty one leaves the walker as it was, so found() stays null and
    // result() has no parts.
    if (GMimeObject* body = g_mime_message_get_mime_part(message)) {
        walkObject(body, 1, true);
    }
}

DecodedMessage PartWalker::result() {
    // Moves the collected data out, so it is to be called once, after walk.
    return {lines_.take(), std::move(parts_), std::move(shownAsBytes_)};
}

void PartWalker::walkObject(GMimeObject* object, int depth, bool shown) {
    // Ends the rest of the search once the part is found; when building text, found_ stays null
    // and this never applies.
    if (found_ != nullptr) {
        return;
    }
    // The message's body is depth 1, so an object at depth 32 is still walked and one at 33 is
    // not. Leaves below the limit get no number in either mode.
    if (depth > MessageDecoder::depthLimit) {
        if (shown && !deepNoted_ && !finding()) {
            lines_.beginPart(TextLines::Kind::note);
            lines_.addLine(MessageDecoder::deepNote);
            deepNoted_ = true;
        }
        return;
    }
    if (GMIME_IS_MULTIPART(object)) {
        walkMultipart(object, depth, shown);
    } else if (GMIME_IS_MESSAGE_PART(object)) {
        walkAttachedMessage(object, depth, shown);
    } else if (GMIME_IS_PART(object)) {
        walkLeaf(GMIME_PART(object), shown);
    }
}

void PartWalker::walkMultipart(GMimeObject* object, int depth, bool shown) {
    GMimeMultipart* multipart = GMIME_MULTIPART(object);
    // -1 stands both for a multipart that is no alternative and for one with no preferred child;
    // all children then keep the parent's `shown`.
    const int chosen = isMultipartOf(object, "alternative") ? chosenAlternative(multipart) : -1;
    const int count = g_mime_multipart_get_count(multipart);
    for (int i = 0; i < count; ++i) {
        // Children that are not chosen are walked too, as their leaves must take their numbers and
        // enter the part list.
        walkObject(g_mime_multipart_get_part(multipart, i), depth + 1,
                   shown && (chosen < 0 || i == chosen));
    }
}

void PartWalker::walkAttachedMessage(GMimeObject* object, int depth, bool shown) {
    GMimeMessage* message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
    if (message == nullptr) {
        return;
    }
    if (shown && !finding()) {
        lines_.beginPart(TextLines::Kind::text);
        addHeaderLine(GMIME_OBJECT(message), "From", true);
        addHeaderLine(GMIME_OBJECT(message), "Date", false);
        addHeaderLine(GMIME_OBJECT(message), "Subject", true);
        lines_.addLine({});
    }
    // The attached message takes no number of its own; its leaves carry on the running count.
    if (GMimeObject* body = g_mime_message_get_mime_part(message)) {
        walkObject(body, depth + 1, shown);
    }
}

void PartWalker::addHeaderLine(GMimeObject* message, const char* name, bool decodeWords) {
    GMimeHeaderList* headers = g_mime_object_get_header_list(message);
    GMimeHeader* header =
        headers != nullptr ? g_mime_header_list_get_header(headers, name) : nullptr;
    const char* raw = header != nullptr ? g_mime_header_get_raw_value(header) : nullptr;
    if (raw == nullptr) {
        return;
    }
    const std::string value = unfolded(raw);
    std::string shown;
    // The date is never tried for encoded words. When decoding is not asked for or returns false,
    // the unfolded value itself is made printable.
    if (!(decodeWords && EncodedWords::decode(value, shown))) {
        shown = printableLine(value);
    }
    lines_.addLine(std::string(name) + ": " + shown);
}

void PartWalker::walkLeaf(GMimePart* part, bool shown) {
    // Counted before anything else is decided, so that a search and a text walk give this leaf the
    // same number.
    const std::int32_t number = ++count_;
    if (finding()) {
        if (number == wanted_) {
            // Borrowed from the tree: valid only as long as the parsed message is.
            found_ = part;
        }
        return;
    }
    const std::string type = typeOf(GMIME_OBJECT(part));
    const char* fileName = g_mime_part_get_filename(part);
    MessagePart entry{number, type, fileName != nullptr ? printableLine(fileName) : std::string(),
                      0};
    // The exact comparison works because typeOf gives small letters. Once the text has been cut,
    // further text parts take the other branch and are not added as text.
    if (shown && (type == "text/plain" || type == "text/html") && !lines_.cut()) {
        entry.size = addText(part, type);
    } else {
        // The size is that of the decoded bytes, so the whole content is read just to count it.
        // This sink never stops, so the result cannot be -1.
        entry.size = PartContent::decode(part, [](std::string_view) { return true; });
        if (shown) {
            lines_.beginPart(TextLines::Kind::note);
            std::string line = "[" + std::to_string(number) + "] " + type + "  ";
            if (!entry.name.empty()) {
                line += entry.name + "  ";
            }
            lines_.addLine(line + PartSize::text(entry.size));
        }
    }
    parts_.push_back(std::move(entry));
}

// Adds a text part's lines and gives its decoded size.
std::int64_t PartWalker::addText(GMimePart* part, const std::string& type) {
    // No more than the text may still hold is kept; the rest is only counted.
    const auto room = static_cast<std::size_t>(lines_.room());
    std::string bytes;
    const std::int64_t size = PartContent::decode(part, [&bytes, room](std::string_view piece) {
        // One byte more than the room is kept, to tell a text that just fits from one that is too
        // long. With room 10 and two pieces of 8 bytes, the first is kept whole and the second
        // gives 3, making 11, while the size still counts 16.
        if (bytes.size() <= room) {
            bytes.append(piece.substr(0, room + 1 - bytes.size()));
        }
        return true;
    });
    const bool tooLong = bytes.size() > room;
    GMimeContentType* contentType = g_mime_object_get_content_type(GMIME_OBJECT(part));
    const char* charset = contentType != nullptr
                              ? g_mime_content_type_get_parameter(contentType, "charset")
                              : nullptr;
    lines_.beginPart(TextLines::Kind::text);
    std::string text;
    bool asBytes = false;
    if (charset == nullptr || *charset == '\0') {
        // Undeclared: bytes that are no UTF-8 show as the bytes they are.
        PrintableText::append(text, bytes, PrintableText::Invalid::keep);
        asBytes = true;
    } else if (!CharsetConverter::append(text, charset, bytes)) {
        lines_.addLine("[Unknown character set " + printableLine(charset) + ": shown as bytes]");
        PrintableText::append(text, bytes, PrintableText::Invalid::keep);
        asBytes = true;
    }
    // Taken after the note about an unknown character set, so the span of lines shown as bytes
    // covers the part's own text and not that note.
    const std::int32_t first = lines_.count();
    if (type == "text/html") {
        // Its lines are made valid UTF-8 whatever the bytes were.
        HtmlText::append(text, lines_, cells_);
    } else {
        lines_.addText(text);
        if (asBytes) {
            shownAsBytes_.push_back({first, lines_.count()});
        }
    }
    // The cut comes after the part's lines, so what fitted is kept.
    if (tooLong) {
        lines_.cutHere();
    }
    return size;
}
