#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MailboxOutput;

// Turns one message (its text without the envelope line) into the form the mailbox reader
// reads: the header as it was, less every Content-Length field, then a "Content-Length: "
// line with what the reader will count of the body, the header's empty line and the body.
// Line ends are kept; an empty body becomes one empty line, so that the reader keeps the
// message; a last line without a line end gets one.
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
        noHeader,         // the text is empty or begins with an empty line
        notAHeaderLine,   // a header line that is neither a field nor a continuation
        noEmptyLine,      // the text ends inside the header
        unreadableHeader, // a header line the reader would split where no fold helps
    };

    struct Result {
        Fault fault = Fault::none;
        std::size_t faultOffset = 0; // in the text
        std::int64_t contentLength = 0;
    };

    // For an mbox, dropSeparator takes a last empty line off the body: it is the one that
    // the mbox put before the next envelope line.
    MessageConverter(Quoting quoting, bool dropSeparator);

    // Checks the text and, when it is a message, writes it to output.
    Result convert(std::string_view text, MailboxOutput& output);

    static const char* describe(Fault fault);

private:
    Result takeHeader(std::string_view text);
    Fault takeHeaderLine(std::string_view line, bool first);
    bool foldHeaderLine(std::string_view line);
    // The reader's count of the body; notes the lines that lose their first '>'.
    std::int64_t takeBody(std::string_view body);
    void writeBody(std::string_view body, MailboxOutput& output) const;
    std::string_view unquoted(std::string_view line) const;

    Quoting quoting_;
    bool dropSeparator_;
    // Per message: the header to write, the line end of its first line (for the lines added),
    // the empty line after it, and the body lines (offsets) that lose their first '>'.
    std::string header_;
    std::string_view lineEnd_;
    std::string emptyLine_;
    std::size_t bodyStart_ = 0;
    bool droppingField_ = false;
    std::vector<std::size_t> unquotedLines_;
};
