#pragma once

#include "tools/counted_length.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class MailboxOutput;
class MboxReader;
class MessageWindow;

// Turns one message into the form the mailbox reader reads: the header as it was, less the
// envelope line and every Content-Length field, then a "Content-Length: " line with what the
// reader will count of the body, the header's empty line and the body. Line ends are kept;
// an empty body becomes one empty line, so that the reader keeps the message; a last line
// without a line end gets one.
//
// The header must fit into the reader's window. A message that fits whole is counted and
// then written from where it lies; a larger one is counted in a first pass that lets go of
// what it has counted, and read again for a second pass that writes it, so that memory stays
// bounded whatever the message's size. Both passes convert alike: the same quoting undone,
// the same carriage returns and pieces of 510 characters counted.
class MessageConverter {
public:
    // How "From " lines in the text were protected from being taken for envelope lines.
    enum class Quoting {
        none,   // a single message file: nothing to undo
        mboxo,  // ">From " at a line start was "From "
        mboxrd, // every ">...>From " at a line start got one more '>'
    };

    enum class Fault {
        none,
        noHeader,         // the message is empty or begins with an empty line
        notAHeaderLine,   // a header line that is neither a field nor a continuation
        noEmptyLine,      // the message ends inside the header
        unreadableHeader, // a header line the reader would split where no fold helps
        headerTooLarge,   // the header does not fit into the reader's window
        changed,          // the second pass did not find what the first one counted
        readFailed,       // a read failed: the caller reports the rest of the input
    };

    struct Result {
        Fault fault = Fault::none;
        // Of the line at fault, from the message's start; 0 for a fault of the whole message.
        std::size_t faultOffset = 0;
        std::int64_t contentLength = 0;
    };

    // In an mbox a line that begins with "From " ends the message, and a last empty line of
    // the body is left out: the mbox put it before the next envelope line.
    MessageConverter(Quoting quoting, bool inMbox);

    // Converts the message at the window's start (a first line that begins with "From " is
    // its envelope line), hands it to output when it has no fault, and consumes it from the
    // window. A fault leaves nothing of the message in output.
    Result convert(MboxReader& reader, MailboxOutput& output);

    // window is the reader's capacity, which bounds a header.
    static std::string describe(Fault fault, std::size_t window);

    // Called when a message larger than the window has been counted, before it is read again:
    // tests change the input there.
    void setBeforeSecondPass(std::function<void()> hook) { beforeSecondPass_ = std::move(hook); }

private:
    // What a pass over a body does with the bytes it takes.
    enum class Pass {
        holding,  // the window holds the message: note the pieces, write them afterwards
        counting, // count only
        writing,  // write as it goes
    };
    enum class LineState { line, end, tooLong };

    Result takeHeader(MessageWindow& window, std::size_t& at);
    LineState headerLine(MessageWindow& window, std::size_t at, std::size_t& stop, bool& lineFeed);
    Fault takeHeaderLine(std::string_view line, bool first);
    bool foldHeaderLine(std::string_view line);
    // A header line without the '>' that the quoting added.
    std::string_view unquoted(std::string_view line) const;
    Result writeSecondPass(MboxReader& reader, MailboxOutput& output, std::int64_t start,
                           Result result);

    // The reader's count of the body from at on; ends at the next envelope line or the end of
    // the input, and hands the body to the pass's destination.
    std::int64_t takeBody(MessageWindow& window, std::size_t at);
    void startBody(std::size_t at);
    // The lines whose ends lie in whole groups of 64 bytes held; gives where it stopped and
    // sets ended at the next envelope line.
    std::size_t takeGroups(MessageWindow& window, std::size_t at, bool& ended);
    // A line held whole that is long or begins with '>', up to its line feed at stop; gives
    // its count.
    std::int64_t takeWholeLine(MessageWindow& window, std::size_t at, std::size_t stop);
    // Any line, read on as far as it goes; gives where the next one begins.
    std::size_t takeLine(MessageWindow& window, std::size_t at);
    std::size_t endOfMarks(MessageWindow& window, std::size_t at);
    bool fromAt(MessageWindow& window, std::size_t at, std::size_t keepFrom);
    bool holdsByte(MessageWindow& window, std::size_t at);
    // Where the bytes that may still be left out begin: the last line's, when it is empty.
    std::size_t safePoint(std::size_t at) const;
    // Reads on, letting go of what lies before keepFrom once it is counted and handed on.
    bool readOn(MessageWindow& window, std::size_t keepFrom);
    void count(MessageWindow& window, std::size_t to);
    void emit(MessageWindow& window, std::size_t to);
    void emit(std::string_view constant);
    void writeHeld(MessageWindow& window, MailboxOutput& output) const;

    Quoting quoting_;
    bool inMbox_;
    // Per message: the header to write, the line end of its first line (for the lines added),
    // the empty line after it, whether the header is being read.
    std::string header_;
    std::string_view lineEnd_;
    std::string emptyLine_;
    bool droppingField_ = false;
    bool inHeader_ = false;
    // Per pass over a body: what it does, its count, its extent and its last line.
    Pass pass_ = Pass::holding;
    MailboxOutput* output_ = nullptr;
    std::int64_t total_ = 0;
    std::size_t bodyStart_ = 0;
    std::size_t bodyEnd_ = 0;
    std::size_t messageEnd_ = 0;
    std::size_t lastLine_ = 0;
    bool lastLineEmpty_ = false;
    bool lastLineFeed_ = true;
    bool lastReturn_ = false;
    // The body is handed on up to emitted_; the line being taken is counted up to counted_.
    std::size_t emitted_ = 0;
    std::size_t counted_ = 0;
    bool inLine_ = false;
    CountedLine line_;
    // While holding: the pieces to write, as offsets from the message's start, and a line end
    // to add after them.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces_;
    std::string_view tail_;
    std::function<void()> beforeSecondPass_;
};
