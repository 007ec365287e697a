#include "tools/message_converter.h"

#include "tools/counted_length.h"
#include "tools/mailbox_output.h"

#include <cstring>

namespace {

constexpr std::size_t pieceLimit = 510;
constexpr std::string_view envelopeStart = "From ";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// What the reader's trimming of a line's end removes.
bool isTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

bool trimsToEmpty(std::string_view text) {
    for (char c : text) {
        if (!isTrimmed(c))
            return false;
    }
    return true;
}

// The reader ends a header at the first piece of a line that trims to nothing, and a line feed
// right after a full piece gives an empty piece: a header line must avoid both.
bool readerKeepsWhole(std::string_view line) {
    if (line.empty() || line.size() % pieceLimit == 0)
        return false;
    for (std::size_t at = 0; at < line.size(); at += pieceLimit) {
        if (trimsToEmpty(line.substr(at, pieceLimit)))
            return false;
    }
    return true;
}

// "Name:" with a name of printable characters other than ':'; blanks may stand before the
// colon, as in the old syntax.
bool isFieldLine(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && line[at] > ' ' && line[at] < 0x7F && line[at] != ':')
        ++at;
    if (at == 0)
        return false;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    return at < line.size() && line[at] == ':';
}

bool isContentLengthField(std::string_view line) {
    constexpr std::string_view name = "content-length";
    if (line.size() < name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i])
            return false;
    }
    std::size_t at = name.size();
    while (at < line.size() && isBlank(line[at]))
        ++at;
    return at < line.size() && line[at] == ':';
}

// The line without a final carriage return, and that return.
std::string_view returnOf(std::string_view line) {
    return !line.empty() && line.back() == '\r' ? "\r" : "";
}

} // namespace

MessageConverter::MessageConverter(Quoting quoting, bool dropSeparator)
    : quoting_(quoting), dropSeparator_(dropSeparator) {}

const char* MessageConverter::describe(Fault fault) {
    switch (fault) {
    case Fault::none:
        break;
    case Fault::noHeader:
        return "the message has no header";
    case Fault::notAHeaderLine:
        return "not a header line";
    case Fault::noEmptyLine:
        return "no empty line after the header";
    case Fault::unreadableHeader:
        return "a header line that the reader would cut, with no place to fold it";
    }
    return "";
}

std::string_view MessageConverter::unquoted(std::string_view line) const {
    if (quoting_ == Quoting::none || line.empty() || line[0] != '>')
        return line;
    std::size_t marks = 1;
    if (quoting_ == Quoting::mboxrd) {
        while (marks < line.size() && line[marks] == '>')
            ++marks;
    }
    return line.substr(marks).substr(0, envelopeStart.size()) == envelopeStart ? line.substr(1)
                                                                               : line;
}

MessageConverter::Result MessageConverter::convert(std::string_view text, MailboxOutput& output) {
    Result result = takeHeader(text);
    if (result.fault != Fault::none)
        return result;
    std::string_view body = text.substr(bodyStart_);
    if (dropSeparator_) {
        // The last line, without its line feed.
        std::string_view last = body;
        if (!last.empty() && last.back() == '\n')
            last.remove_suffix(1);
        const std::size_t lineStart =
            last.rfind('\n') == std::string_view::npos ? 0 : last.rfind('\n') + 1;
        last = last.substr(lineStart);
        if (!body.empty() && (last.empty() || last == "\r"))
            body = body.substr(0, lineStart);
    }
    result.contentLength = takeBody(body);
    header_ += "Content-Length: ";
    header_ += std::to_string(result.contentLength);
    header_ += lineEnd_;
    header_ += emptyLine_;
    output.write(header_);
    writeBody(body, output);
    return result;
}

MessageConverter::Result MessageConverter::takeHeader(std::string_view text) {
    header_.clear();
    droppingField_ = false;
    Result result;
    bool first = true;
    std::size_t at = 0;
    for (;;) {
        if (at >= text.size()) {
            result.fault = first ? Fault::noHeader : Fault::noEmptyLine;
            return result;
        }
        const void* lineFeed = std::memchr(text.data() + at, '\n', text.size() - at);
        const std::size_t stop =
            lineFeed == nullptr
                ? text.size()
                : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - text.data());
        const std::string_view raw = text.substr(at, stop - at);
        const std::string_view line = unquoted(raw);
        if (first)
            lineEnd_ = returnOf(raw).empty() ? "\n" : "\r\n";
        if (trimsToEmpty(line)) {
            if (first) {
                result.fault = Fault::noHeader;
                return result;
            }
            emptyLine_.assign(raw);
            emptyLine_ += '\n';
            bodyStart_ = lineFeed == nullptr ? text.size() : stop + 1;
            return result;
        }
        if (lineFeed == nullptr) {
            result.fault = Fault::noEmptyLine;
            return result;
        }
        result.fault = takeHeaderLine(line, first);
        if (result.fault != Fault::none) {
            result.faultOffset = at;
            return result;
        }
        first = false;
        at = stop + 1;
    }
}

MessageConverter::Fault MessageConverter::takeHeaderLine(std::string_view line, bool first) {
    if (std::memchr(line.data(), '\0', line.size()) != nullptr)
        return Fault::notAHeaderLine;
    if (isBlank(line[0])) {
        // A continuation goes with its field.
        if (first)
            return Fault::notAHeaderLine;
        if (droppingField_)
            return Fault::none;
    } else if (isContentLengthField(line)) {
        droppingField_ = true;
        return Fault::none;
    } else if (isFieldLine(line) || line.substr(0, envelopeStart.size()) == envelopeStart) {
        droppingField_ = false;
    } else {
        return Fault::notAHeaderLine;
    }
    if (readerKeepsWhole(line)) {
        header_ += line;
        header_ += '\n';
        return Fault::none;
    }
    return foldHeaderLine(line) ? Fault::none : Fault::unreadableHeader;
}

bool MessageConverter::foldHeaderLine(std::string_view line) {
    // Folding before a blank keeps the field's meaning.
    const std::string_view ret = returnOf(line);
    const std::string_view text = line.substr(0, line.size() - ret.size());
    for (std::size_t at = text.size(); at-- > 1;) {
        if (!isBlank(text[at]))
            continue;
        std::string before(text.substr(0, at));
        before += ret;
        std::string after(text.substr(at));
        after += ret;
        if (!trimsToEmpty(before) && readerKeepsWhole(before) && readerKeepsWhole(after)) {
            header_ += before;
            header_ += '\n';
            header_ += after;
            header_ += '\n';
            return true;
        }
    }
    return false;
}

std::int64_t MessageConverter::takeBody(std::string_view body) {
    unquotedLines_.clear();
    if (body.empty())
        return 1; // the one empty line that stands in for it
    std::int64_t total = 0;
    const char* const start = body.data();
    const char* const end = start + body.size();
    const char* at = start;
    while (at < end) {
        const char* lineFeed =
            static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char* stop = lineFeed == nullptr ? end : lineFeed;
        std::string_view line(at, static_cast<std::size_t>(stop - at));
        if (quoting_ != Quoting::none && !line.empty() && line[0] == '>') {
            const std::string_view plain = unquoted(line);
            if (plain.size() != line.size()) {
                unquotedLines_.push_back(static_cast<std::size_t>(at - start));
                line = plain;
            }
        }
        // A last line without a line end gets one, so it counts like the others.
        total += countedLength(line);
        if (lineFeed == nullptr)
            break;
        at = lineFeed + 1;
    }
    return total;
}

void MessageConverter::writeBody(std::string_view body, MailboxOutput& output) const {
    if (body.empty()) {
        output.write(lineEnd_);
        return;
    }
    std::size_t from = 0;
    for (const std::size_t quoted : unquotedLines_) {
        output.write(body.substr(from, quoted - from));
        from = quoted + 1; // past the '>' that the quoting added
    }
    output.write(body.substr(from));
    if (body.back() != '\n')
        output.write(body.back() == '\r' ? "\n" : lineEnd_);
}
