/*
 * Converts a message in two passes, because the length line stands before the body. takeHeader()
 * builds the new header in header_ and takeBody() counts the body, noting only offsets; then
 * convert() adds the length and writeBody() hands the body over as pieces of the window, leaving
 * out the quoting marks. Lines fetches more text during the first pass, which can move the window,
 * so views into the text must be taken anew after its calls. The window itself is not advanced:
 * the result's length tells how far the message reaches.
 */
#include "tools/message_converter.h"

#include "mailbox/body_line.h"
#include "mailbox/line_end_search.h"
#include "mailbox/line_reader.h"
#include "tools/ascii_case.h"
#include "tools/counted_length.h"
#include "tools/mailbox_output.h"
#include "tools/mbox_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::size_t pieceLimit = LineReader::pieceLimit;
constexpr std::string_view envelopeStart = "From ";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// What the reader's trimming of a line's end leaves nothing of.
bool trimsToEmpty(std::string_view text) {
    return trimmedRight(text).empty();
}

// The reader ends a header at the first piece of a line that trims to nothing, and a line feed
// right after a full piece gives an empty piece: a header line must avoid both.
bool readerKeepsWhole(std::string_view line) {
    if (line.empty() || line.size() % pieceLimit == 0)
        return false;
    // Each piece is tested by itself: a line one byte longer than pieceLimit is two pieces, and
    // the single byte of the second must not trim away.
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
    // Bytes from 0x80 up end the name whether char is signed (they are below ' ') or unsigned
    // (they are above 0x7F).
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
    if (!equalsIgnoringAsciiCase(line.substr(0, name.size()), name))
        return false;
    std::size_t at = name.size();
    while (at < line.size() && isBlank(line[at]))
        ++at;
    // The name must end here, so "Content-Length-X: 1" is not taken for the field, while
    // "Content-Length : 1" is.
    return at < line.size() && line[at] == ':';
}

// The carriage return that ends line, or nothing: lines made from it end the same way.
std::string_view returnOf(std::string_view line) {
    return !line.empty() && line.back() == '\r' ? "\r" : "";
}

} // namespace

// The window's lines, read as far as needed. Reading more may move the window: only offsets
// are kept across it, and output is flushed first.
class MessageConverter::Lines {
public:
    Lines(MboxReader& window, MailboxOutput& output)
        : window_(window), output_(output), text_(window.text()) {}

    std::string_view text() const { return text_; }

    // The line that begins at at: false when the text ends there; otherwise stop is the
    // line's end, before its line feed if it has one.
    bool line(std::size_t at, std::size_t& stop, bool& lineFeed) {
        // Remembers how far the search has come, so that a long line is not searched from its
        // start again after each read.
        std::size_t from = at;
        for (;;) {
            if (from < text_.size()) {
                const void* found = std::memchr(text_.data() + from, '\n', text_.size() - from);
                if (found != nullptr) {
                    stop = static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
                    lineFeed = true;
                    return true;
                }
                from = text_.size();
            }
            if (!more()) {
                stop = text_.size();
                lineFeed = false;
                return at < text_.size();
            }
        }
    }

    bool envelopeAt(std::size_t at) {
        // Five bytes are needed to decide, so this may read more and move the text. The min()
        // keeps the subtraction from wrapping when at lies past the end; a rest shorter than five
        // bytes is no envelope line.
        while (text_.size() - std::min(at, text_.size()) < envelopeStart.size()) {
            if (!more())
                return false;
        }
        return text_[at] == 'F' && text_.compare(at, envelopeStart.size(), envelopeStart) == 0;
    }

private:
    bool more() {
        if (exhausted_)
            return false;
        // The output may still refer to bytes of the window, so they must be written before
        // readMore() moves or replaces them.
        output_.flush();
        exhausted_ = !window_.readMore();
        // Taken anew even when nothing came: readMore() may have moved the bytes before it met the
        // end.
        text_ = window_.text();
        return !exhausted_;
    }

    MboxReader& window_;
    MailboxOutput& output_;
    std::string_view text_;
    bool exhausted_ = false;
};

MessageConverter::MessageConverter(Quoting quoting, bool inMbox)
    : quoting_(quoting), inMbox_(inMbox) {}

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
    // Takes off one mark at most. With mboxrd ">>From x" becomes ">From x"; with mboxo only ">From
    // x" changes, because just one mark is skipped before the comparison.
    return line.substr(marks).substr(0, envelopeStart.size()) == envelopeStart ? line.substr(1)
                                                                               : line;
}

MessageConverter::Result MessageConverter::convert(MboxReader& window, MailboxOutput& output) {
    Lines lines(window, output);
    std::size_t at = 0;
    std::size_t stop = 0;
    bool lineFeed = false;
    if (lines.envelopeAt(0) && lines.line(0, stop, lineFeed))
        at = lineFeed ? stop + 1 : stop;
    Result result = takeHeader(lines, at);
    if (result.fault != Fault::none) {
        // The rest of the message goes with it.
        while (!(inMbox_ && lines.envelopeAt(at)) && lines.line(at, stop, lineFeed))
            at = lineFeed ? stop + 1 : stop;
        result.length = at;
        return result;
    }
    // Must come before the length line is built and before lines.text() is used for writing, since
    // it may still read and move the window.
    result.contentLength = takeBody(lines, at);
    result.length = messageEnd_;
    header_ += "Content-Length: ";
    header_ += std::to_string(result.contentLength);
    header_ += lineEnd_;
    header_ += emptyLine_;
    // The header is copied because the next message reuses header_; the body is only referred to
    // and must stay in place until a flush.
    output.copy(header_);
    writeBody(lines.text(), output);
    return result;
}

MessageConverter::Result MessageConverter::takeHeader(Lines& lines, std::size_t& at) {
    header_.clear();
    droppingField_ = false;
    Result result;
    bool first = true;
    std::size_t stop = 0;
    bool lineFeed = false;
    for (;;) {
        if ((inMbox_ && lines.envelopeAt(at)) || !lines.line(at, stop, lineFeed)) {
            result.fault = first ? Fault::noHeader : Fault::noEmptyLine;
            return result;
        }
        const std::string_view raw = lines.text().substr(at, stop - at);
        const std::string_view line = unquoted(raw);
        // Decides the ending of the lines that are added later. It views a literal, not the
        // window, so the output can refer to it after the text has moved.
        if (first)
            lineEnd_ = returnOf(raw).empty() ? "\n" : "\r\n";
        if (trimsToEmpty(line)) {
            if (first) {
                result.fault = Fault::noHeader;
                return result;
            }
            // The line is kept as it stood, with its blanks or carriage return, and gets a line
            // feed even if the text ended without one.
            emptyLine_.assign(raw);
            emptyLine_ += '\n';
            at = lineFeed ? stop + 1 : stop;
            return result;
        }
        if (!lineFeed) {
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

// Adds line to header_, perhaps folded, or drops it; a dropped line also gives Fault::none. The
// line must not be empty, which takeHeader() ensures by ending the header at such a line.
MessageConverter::Fault MessageConverter::takeHeaderLine(std::string_view line, bool first) {
    if (std::memchr(line.data(), '\0', line.size()) != nullptr)
        return Fault::notAHeaderLine;
    if (isBlank(line[0])) {
        // A continuation goes with its field.
        if (first)
            return Fault::notAHeaderLine;
        // After "Content-Length: 12" a following " 34" is dropped too; left in, it would become
        // part of the field before.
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

// Splits the line in two at the rightmost blank that leaves both halves readable, the blank
// opening the second: "Subject: hello world" would give "Subject: hello" and " world". Both halves
// get the carriage return before they are tested, as it counts towards their length. A line that
// would need three parts gives false, with header_ unchanged.
bool MessageConverter::foldHeaderLine(std::string_view line) {
    // Folding before a blank keeps the field's meaning.
    const std::string_view ret = returnOf(line);
    const std::string_view text = line.substr(0, line.size() - ret.size());
    // Stops at 1, since a fold at 0 would leave nothing before it.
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

std::int64_t MessageConverter::takeLine(std::string_view text, std::size_t at, std::size_t stop) {
    std::string_view line = text.substr(at, stop - at);
    if (quoting_ != Quoting::none && !line.empty() && line[0] == '>') {
        const std::string_view plain = unquoted(line);
        if (plain.size() != line.size()) {
            // Offsets are added in rising order, which writeBody() relies on when it cuts the body
            // at them.
            unquotedLines_.push_back(at);
            line = plain;
        }
    }
    lastLine_ = at;
    // Stricter than the header's test: a line of blanks is content and is not dropped as the
    // separator of an mbox.
    lastLineEmpty_ = line.empty() || line == "\r";
    // A last line without a line end gets one, so it counts like the others.
    return countedLength(line);
}

std::size_t MessageConverter::takeGroups(std::string_view text, std::size_t at, std::int64_t& total,
                                         bool& ended) {
    // Line feeds 64 bytes at a time; the lines that need more than a count (long ones, quoted
    // ones) go the general way.
    const char* const base = text.data();
    const std::size_t size = text.size();
    for (std::size_t group = at; group + 64 <= size; group += 64) {
        // Each set bit is a line feed, lowest first, and bits &= bits - 1 clears the one just
        // used: bits 2 and 5 in the group at 128 give stops 130 and 133. The line itself may have
        // begun in an earlier group.
        for (std::uint64_t bits = lineFeedBits(base + group); bits != 0; bits &= bits - 1) {
            const std::size_t stop = group + static_cast<std::size_t>(std::countr_zero(bits));
            const std::size_t length = stop - at;
            if (length >= pieceLimit || (length > 0 && base[at] == '>')) {
                total += takeLine(text, at, stop);
            } else {
                const bool endsInReturn = length > 0 && base[stop - 1] == '\r';
                // Both line ends count alike: "abc" with a line feed has length 3 and gets 1 more,
                // "abc" with return and line feed has length 4 already.
                total += static_cast<std::int64_t>(length) + (endsInReturn ? 0 : 1);
                lastLine_ = at;
                lastLineEmpty_ = length == 0 || (length == 1 && endsInReturn);
            }
            at = stop + 1;
            if (at + envelopeStart.size() > size)
                return at; // the general way reads more first
            if (inMbox_ && base[at] == 'F' && text.compare(at, 5, envelopeStart) == 0) {
                ended = true;
                return at;
            }
        }
    }
    // The start of a line whose end was not found in whole groups; takeBody() goes on from there.
    return at;
}

std::int64_t MessageConverter::takeBody(Lines& lines, std::size_t at) {
    unquotedLines_.clear();
    bodyStart_ = at;
    std::int64_t total = 0;
    lastLine_ = at;
    lastLineEmpty_ = false;
    std::size_t stop = 0;
    bool lineFeed = false;
    bool ended = false;
    for (;;) {
        // takeGroups() looks for an envelope line only after a line feed, so the line it starts
        // with has to be tested here.
        if (!(inMbox_ && lines.envelopeAt(at)))
            at = takeGroups(lines.text(), at, total, ended);
        if (ended || (inMbox_ && lines.envelopeAt(at)) || !lines.line(at, stop, lineFeed))
            break;
        total += takeLine(lines.text(), at, stop);
        at = lineFeed ? stop + 1 : stop;
    }
    messageEnd_ = at;
    bodyEnd_ = at;
    // Drops one empty line, which counted as 1: "Hi", an empty line and then an envelope line
    // count 3 + 1, and 3 remains. messageEnd_ still lies behind the dropped line, so it is not
    // left over for the next message.
    if (inMbox_ && lastLineEmpty_) {
        bodyEnd_ = lastLine_;
        total -= 1;
    }
    // An empty body is written as one empty line.
    return bodyEnd_ == bodyStart_ ? 1 : total;
}

void MessageConverter::writeBody(std::string_view text, MailboxOutput& output) const {
    if (bodyEnd_ == bodyStart_) {
        output.refer(lineEnd_);
        return;
    }
    std::size_t from = bodyStart_;
    // Each piece runs up to a mark and the next begins after it: for "a\n>From b\n" with its mark
    // at offset 2 these are "a\n" and "From b\n".
    for (const std::size_t quoted : unquotedLines_) {
        output.refer(text.substr(from, quoted - from));
        from = quoted + 1; // past the '>' that the quoting added
    }
    output.refer(text.substr(from, bodyEnd_ - from));
    const char last = text[bodyEnd_ - 1];
    // A text that ends in a bare carriage return needs only the line feed to complete the pair.
    if (last != '\n')
        output.refer(last == '\r' ? "\n" : lineEnd_);
}
