#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MailboxOutput;
class MboxReader;

// Turns one message into the form the mailbox reader reads: the header as it was, less the
// envelope line and every Content-Length field, then a "Content-Length: " line with what the
// reader will count of the body, the header's empty line and the body. Line ends are kept;
// an empty body becomes one empty line, so that the reader keeps the message; a last line
// without a line end gets one.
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
    };

    struct Result {
        Fault fault = Fault::none;
        // Of the line at fault, from the message's start; 0 for a fault of the whole message.
        std::size_t faultOffset = 0;
        // The bytes of the window that the message takes.
        std::size_t length = 0;
        std::int64_t contentLength = 0;
    };

    // In an mbox a line that begins with "From " ends the message, and a last empty line of
    // the body is left out: the mbox put it before the next envelope line.
    MessageConverter(Quoting quoting, bool inMbox);

    // Converts the message at the window's start (a first line that begins with "From " is
    // its envelope line) and, when it has no fault, hands it to output. Flushes output
    // before the window reads more, since output may point into the window.
    Result convert(MboxReader& window, MailboxOutput& output);

    static const char* describe(Fault fault);

private:
    class Lines;

    Result takeHeader(Lines& lines, std::size_t& at);
    Fault takeHeaderLine(std::string_view line, bool first);
    bool foldHeaderLine(std::string_view line);
    // The reader's count of the body from at on; notes the lines that lose their first '>'
    // and where the body ends.
    std::int64_t takeBody(Lines& lines, std::size_t at);
    // The lines whose ends lie in whole groups of 64 bytes of text; gives where it stopped
    // and sets ended at the next envelope line.
    std::size_t takeGroups(std::string_view text, std::size_t at, std::int64_t& total, bool& ended);
    std::int64_t takeLine(std::string_view text, std::size_t at, std::size_t stop);
    void writeBody(std::string_view text, MailboxOutput& output) const;
    std::string_view unquoted(std::string_view line) const;

    Quoting quoting_;
    bool inMbox_;
    // Per message: the header to write, the line end of its first line (for the lines added),
    // the empty line after it, the body's extent, the body lines (offsets) that lose their
    // first '>', and where the message ends.
    std::string header_;
    std::string_view lineEnd_;
    std::string emptyLine_;
    bool droppingField_ = false;
    std::size_t bodyStart_ = 0;
    std::size_t bodyEnd_ = 0;
    std::size_t messageEnd_ = 0;
    std::size_t lastLine_ = 0;
    bool lastLineEmpty_ = false;
    std::vector<std::size_t> unquotedLines_;
};
