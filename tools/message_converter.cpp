#include "tools/message_converter.h"

#include "mailbox/body_line.h"
#include "mailbox/line_end_search.h"
#include "mailbox/line_reader.h"
#include "tools/ascii_case.h"
#include "tools/mailbox_output.h"
#include "tools/mbox_reader.h"
#include "tools/message_window.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::size_t pieceLimit = LineReader::pieceLimit;
constexpr std::string_view envelopeStart = "From ";
constexpr std::size_t npos = std::string_view::npos;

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

std::string sizeText(std::size_t bytes) {
    return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                   : std::to_string(bytes) + " bytes";
}

} // namespace

MessageConverter::MessageConverter(Quoting quoting, bool inMbox)
    : quoting_(quoting), inMbox_(inMbox) {}

std::string MessageConverter::describe(Fault fault, std::size_t window) {
    switch (fault) {
    case Fault::none:
    case Fault::readFailed:
        break;
    case Fault::noHeader:
        return "the message has no header";
    case Fault::notAHeaderLine:
        return "not a header line";
    case Fault::noEmptyLine:
        return "no empty line after the header";
    case Fault::unreadableHeader:
        return "a header line that the reader would cut, with no place to fold it";
    case Fault::headerTooLarge:
        return "a header larger than " + sizeText(window);
    case Fault::changed:
        return "the message changed while it was read";
    }
    return "";
}

MessageConverter::Result MessageConverter::convert(MboxReader& reader, MailboxOutput& output) {
    const std::int64_t start = reader.position();
    MessageWindow window(reader, output, 0);
    pass_ = Pass::holding;
    output_ = &output;
    pieces_.clear();
    tail_ = {};
    std::size_t at = 0;
    inHeader_ = true;
    Result result = takeHeader(window, at);
    inHeader_ = false;
    if (result.fault != Fault::none) {
        // The rest of the message goes with it; its first line at least, which may be the
        // envelope line of a header too large.
        pass_ = Pass::counting;
        startBody(at);
        if (at == 0 && holdsByte(window, 0))
            at = takeLine(window, 0);
        takeBody(window, at);
        window.finish(messageEnd_);
        return result;
    }
    result.contentLength = takeBody(window, at);
    header_ += "Content-Length: ";
    header_ += std::to_string(result.contentLength);
    header_ += lineEnd_;
    header_ += emptyLine_;
    if (pass_ == Pass::holding) {
        output.copy(header_);
        writeHeld(window, output);
    }
    window.finish(messageEnd_);
    return pass_ == Pass::holding ? result : writeSecondPass(reader, output, start, result);
}

// The first pass has counted the body and let go of it: the header now, then the body read
// again from the file and written as it comes. What the second pass finds must be what the
// first one counted, or the reader would lose its way in the file. A read that failed in the
// first pass leaves the window after the message, where the file ends.
MessageConverter::Result MessageConverter::writeSecondPass(MboxReader& reader,
                                                           MailboxOutput& output,
                                                           std::int64_t start, Result result) {
    const std::size_t bodyStart = bodyStart_;
    const std::size_t messageEnd = messageEnd_;
    if (beforeSecondPass_)
        beforeSecondPass_();
    if (!reader.rewind(start + static_cast<std::int64_t>(bodyStart))) {
        result.fault = Fault::readFailed;
        return result;
    }
    const std::int64_t mark = output.size();
    output.copy(header_);
    MessageWindow window(reader, output, bodyStart);
    pass_ = Pass::writing;
    const std::int64_t counted = takeBody(window, bodyStart);
    window.finish(messageEnd_);
    if (reader.readError() != 0 || counted != result.contentLength || messageEnd_ != messageEnd) {
        output.cutBack(mark);
        result.fault = reader.readError() != 0 ? Fault::readFailed : Fault::changed;
    }
    return result;
}

MessageConverter::LineState MessageConverter::headerLine(MessageWindow& window, std::size_t at,
                                                         std::size_t& stop, bool& lineFeed) {
    for (;;) {
        stop = window.lineFeedFrom(at);
        if (stop != npos) {
            lineFeed = true;
            return LineState::line;
        }
        if (!window.more(window.begin())) {
            if (!window.atEnd())
                return LineState::tooLong;
            stop = window.end();
            lineFeed = false;
            return at < stop ? LineState::line : LineState::end;
        }
    }
}

MessageConverter::Result MessageConverter::takeHeader(MessageWindow& window, std::size_t& at) {
    header_.clear();
    droppingField_ = false;
    Result result;
    std::size_t stop = 0;
    bool lineFeed = false;
    LineState state = LineState::line;
    if (fromAt(window, 0, 0)) {
        state = headerLine(window, 0, stop, lineFeed);
        at = lineFeed ? stop + 1 : stop;
    }
    bool first = true;
    while (state != LineState::tooLong) {
        if ((inMbox_ && fromAt(window, at, 0)) ||
            (state = headerLine(window, at, stop, lineFeed)) != LineState::line) {
            if (state == LineState::tooLong)
                break;
            result.fault = first ? Fault::noHeader : Fault::noEmptyLine;
            return result;
        }
        const std::string_view raw = window.view(at, stop);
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
    // A window full of header: the message is skipped from its start.
    result.fault = Fault::headerTooLarge;
    at = 0;
    return result;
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

void MessageConverter::startBody(std::size_t at) {
    total_ = 0;
    bodyStart_ = at;
    emitted_ = at;
    lastLine_ = at;
    lastLineEmpty_ = false;
    lastLineFeed_ = true;
    lastReturn_ = false;
}

std::int64_t MessageConverter::takeBody(MessageWindow& window, std::size_t at) {
    startBody(at);
    for (;;) {
        bool ended = false;
        if (!(inMbox_ && fromAt(window, at, safePoint(at))))
            at = takeGroups(window, at, ended);
        if (ended || (inMbox_ && fromAt(window, at, safePoint(at))) || !holdsByte(window, at))
            break;
        at = takeLine(window, at);
    }
    messageEnd_ = at;
    bodyEnd_ = at;
    if (inMbox_ && lastLineEmpty_) {
        bodyEnd_ = lastLine_;
        total_ -= 1;
    }
    emit(window, bodyEnd_);
    // An empty body is written as one empty line; a last line without a line end gets one.
    if (bodyEnd_ == bodyStart_) {
        emit(lineEnd_);
        return 1;
    }
    if (bodyEnd_ == messageEnd_ && !lastLineFeed_)
        emit(lastReturn_ ? "\n" : lineEnd_);
    return total_;
}

std::size_t MessageConverter::takeGroups(MessageWindow& window, std::size_t at, bool& ended) {
    // Line feeds 64 bytes at a time; the lines that need more than a count (long ones, quoted
    // ones) go the general way.
    const std::string_view text = window.from(at);
    const char* const base = text.data();
    const std::size_t size = text.size();
    std::int64_t total = 0;
    std::size_t line = 0;
    for (std::size_t group = 0; group + 64 <= size; group += 64) {
        for (std::uint64_t bits = lineFeedBits(base + group); bits != 0; bits &= bits - 1) {
            const std::size_t stop = group + static_cast<std::size_t>(std::countr_zero(bits));
            const std::size_t length = stop - line;
            if (length >= pieceLimit || (length > 0 && base[line] == '>')) {
                total += takeWholeLine(window, at + line, at + stop);
            } else {
                const bool endsInReturn = length > 0 && base[stop - 1] == '\r';
                total += static_cast<std::int64_t>(length) + (endsInReturn ? 0 : 1);
                lastLine_ = at + line;
                lastLineEmpty_ = length == 0 || (length == 1 && endsInReturn);
            }
            lastLineFeed_ = true;
            line = stop + 1;
            if (line + envelopeStart.size() > size)
                goto done; // the general way reads more first
            if (inMbox_ && base[line] == 'F' && text.compare(line, 5, envelopeStart) == 0) {
                ended = true;
                goto done;
            }
        }
    }
done:
    total_ += total;
    return at + line;
}

std::int64_t MessageConverter::takeWholeLine(MessageWindow& window, std::size_t at,
                                             std::size_t stop) {
    std::string_view line = window.view(at, stop);
    if (quoting_ != Quoting::none && line[0] == '>') {
        const std::string_view plain = unquoted(line);
        if (plain.size() != line.size()) {
            emit(window, at);
            emitted_ = at + 1; // past the '>' that the quoting added
            line = plain;
        }
    }
    lastLine_ = at;
    lastLineEmpty_ = false;
    return countedLength(line);
}

std::size_t MessageConverter::takeLine(MessageWindow& window, std::size_t at) {
    line_ = CountedLine();
    counted_ = at;
    inLine_ = true;
    std::size_t position = at;
    if (quoting_ != Quoting::none && window[at] == '>') {
        const std::size_t marksEnd =
            quoting_ == Quoting::mboxrd ? endOfMarks(window, at + 1) : at + 1;
        // The quoting added one mark: the last one goes, which leaves the same text as the
        // first would.
        if (fromAt(window, marksEnd, marksEnd - 1)) {
            count(window, marksEnd - 1);
            emit(window, marksEnd - 1);
            counted_ = marksEnd;
            emitted_ = marksEnd;
        }
        position = marksEnd;
    }
    bool lineFeed = false;
    for (;;) {
        const std::size_t stop = window.lineFeedFrom(position);
        if (stop != npos) {
            position = stop;
            lineFeed = true;
            break;
        }
        const std::size_t end = window.end();
        // A line of one byte so far may still turn out empty, and be left out at the end.
        if (!readOn(window, end - at <= 1 ? at : end)) {
            position = window.end();
            break;
        }
        position = end;
    }
    count(window, position);
    inLine_ = false;
    lastLine_ = at;
    lastLineEmpty_ = line_.length() == 0 || (line_.length() == 1 && line_.last() == '\r');
    lastLineFeed_ = lineFeed;
    lastReturn_ = line_.last() == '\r';
    total_ += line_.counted();
    return lineFeed ? position + 1 : position;
}

// The run of '>' that begins at at, read on as far as it goes: every mark but the last is
// counted and handed on, since which mark the quoting added is only known at the run's end.
std::size_t MessageConverter::endOfMarks(MessageWindow& window, std::size_t at) {
    for (;;) {
        while (at < window.end() && window[at] == '>')
            ++at;
        if (at < window.end() || window.atEnd() || !readOn(window, at - 1))
            return at;
    }
}

bool MessageConverter::fromAt(MessageWindow& window, std::size_t at, std::size_t keepFrom) {
    while (window.end() - at < envelopeStart.size()) {
        if (!readOn(window, keepFrom))
            return false;
    }
    return window[at] == 'F' && window.view(at, at + envelopeStart.size()) == envelopeStart;
}

bool MessageConverter::holdsByte(MessageWindow& window, std::size_t at) {
    while (window.end() <= at) {
        if (!readOn(window, safePoint(at)))
            return false;
    }
    return true;
}

std::size_t MessageConverter::safePoint(std::size_t at) const {
    return inMbox_ && lastLineEmpty_ && at != bodyStart_ ? lastLine_ : at;
}

bool MessageConverter::readOn(MessageWindow& window, std::size_t keepFrom) {
    if (pass_ == Pass::holding) {
        if (window.more(window.begin()))
            return true;
        // The header must fit; a body that does not is counted first and written after.
        if (window.atEnd() || inHeader_)
            return false;
        pass_ = Pass::counting;
        pieces_.clear();
    }
    count(window, keepFrom);
    emit(window, keepFrom);
    return window.more(keepFrom);
}

void MessageConverter::count(MessageWindow& window, std::size_t to) {
    if (inLine_ && to > counted_) {
        line_.add(window.view(counted_, to));
        counted_ = to;
    }
}

void MessageConverter::emit(MessageWindow& window, std::size_t to) {
    if (to <= emitted_)
        return;
    if (pass_ == Pass::holding)
        pieces_.emplace_back(static_cast<std::uint32_t>(emitted_), static_cast<std::uint32_t>(to));
    else if (pass_ == Pass::writing)
        output_->refer(window.view(emitted_, to));
    emitted_ = to;
}

void MessageConverter::emit(std::string_view constant) {
    if (pass_ == Pass::holding)
        tail_ = constant;
    else if (pass_ == Pass::writing)
        output_->refer(constant);
}

void MessageConverter::writeHeld(MessageWindow& window, MailboxOutput& output) const {
    for (const auto& [from, to] : pieces_)
        output.refer(window.view(from, to));
    output.refer(tail_);
}
