/*
 * Gathers messages from mbox files, single message files and folders into one output and reports
 * what was left out. run() opens the output, sends each input through importInput(), and at the
 * end either finishes the output or discards it. Each input is read through an MboxReader window
 * by one of two converters, and report() turns each conversion into a count in written_ or a call
 * of skip(). Those two counts decide the closing line and the exit status. A problem with one
 * input does not stop the others.
 */
#include "tools/mailbox_import.h"

#include "tools/escaped_text.h"
#include "tools/mbox_reader.h"
#include "tools/message_directory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::string_view envelopeStart = "From ";
const char* const program = "wrenquill-import: ";

// True for an empty text as well.
bool onlyBlankLines(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string messages(long count) {
    return std::to_string(count) + (count == 1 ? " message" : " messages");
}

} // namespace

MailboxImport::MailboxImport(ImportOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err),
      mboxConverter_(options_.mboxrd ? MessageConverter::Quoting::mboxrd
                                     : MessageConverter::Quoting::mboxo,
                     true),
      fileConverter_(MessageConverter::Quoting::none, false) {
    mboxConverter_.setBeforeSecondPass(options_.beforeSecondRead);
    fileConverter_.setBeforeSecondPass(options_.beforeSecondRead);
}

MailboxImport::ExitStatus MailboxImport::run() {
    // For messages only; the output is opened by the name as given.
    const std::string shownOutput = escapedForTerminal(options_.output);
    std::string error;
    const auto waiting = [&] {
        err_ << program << shownOutput << ": waiting for another program to release it\n";
        // Flushed at once, since the wait that follows may be long.
        err_.flush();
    };
    if (!output_.open(options_.output, options_.append, waiting, error)) {
        err_ << program << shownOutput << error << '\n';
        return noneWritten;
    }
    for (const std::string& input : options_.inputs)
        importInput(input);
    // Comes before finish(), so a run without any message discards its output instead of
    // completing it.
    if (written_ == 0) {
        output_.discard();
        out_ << "0 messages written" << (options_.append ? " to " + shownOutput : "") << '\n';
        return noneWritten;
    }
    if (!output_.finish(error)) {
        err_ << program << shownOutput << ": cannot write: " << error
             << "; nothing of this run was kept\n";
        return noneWritten;
    }
    out_ << messages(written_) << " written to " << shownOutput;
    if (skipped_ > 0)
        out_ << ", " << skipped_ << " skipped";
    out_ << '\n';
    return skipped_ > 0 ? someSkipped : allWritten;
}

// Folders are sorted out first because openInput() accepts regular files only. A negative
// descriptor means that the problem has been reported and counted already.
void MailboxImport::importInput(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        skip(path, std::strerror(errno));
        return;
    }
    if (S_ISDIR(status.st_mode)) {
        importDirectory(path);
        return;
    }
    const int fd = openInput(path);
    if (fd < 0)
        return;
    if (MessageDirectory::isMessageFileName(path))
        importMessageFile(path, fd);
    else
        importMbox(path, fd);
    ::close(fd);
}

// Returns a descriptor that the caller must close, or -1 after reporting the problem itself.
int MailboxImport::openInput(const std::string& path) {
    // Non-blocking: a FIFO in the place of a file must not stall the run.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        skip(path, std::strerror(errno));
        return -1;
    }
    // Checks the opened file, not the path, which may have come to name something else since
    // stat(). Device and inode also recognise the output under another name or through a link.
    struct stat status {};
    const char* problem = nullptr;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        problem = "not a regular file, a folder or a Maildir";
    else if (output_.isFile(status.st_dev, status.st_ino))
        problem = "is the output itself";
    if (problem == nullptr)
        return fd;
    ::close(fd);
    skip(path, problem);
    return -1;
}

void MailboxImport::importMbox(const std::string& path, int fd) {
    MboxReader reader(fd, options_.readWindow);
    bool textBeforeEnvelope = false;
    bool lineStart = true;
    // Text before the first envelope line, taken a line (or a window) at a time so that the
    // window stays small.
    for (;;) {
        // "From " may be split between two reads, so at least 5 bytes are gathered before
        // comparing, unless the input ends first.
        if (reader.text().size() < envelopeStart.size() && reader.readMore())
            continue;
        const std::string_view text = reader.text();
        if (text.empty() || (lineStart && text.substr(0, envelopeStart.size()) == envelopeStart))
            break;
        const std::size_t lineFeed = text.find('\n');
        const std::string_view piece =
            lineFeed == std::string_view::npos ? text : text.substr(0, lineFeed + 1);
        textBeforeEnvelope = textBeforeEnvelope || !onlyBlankLines(piece);
        reader.consume(piece.size());
        // A window without a line feed ends in the middle of a line; "From " at the start of the
        // next window is then no envelope line.
        lineStart = lineFeed != std::string_view::npos;
    }
    // Text left in the window means that an envelope line was found. Clearing the flag keeps the
    // test at the end from reporting the same input twice.
    if (!reader.text().empty() && textBeforeEnvelope) {
        skip(path, 0, "text before the first \"From \" line");
        textBeforeEnvelope = false;
    }
    for (;;) {
        if (reader.text().empty()) {
            // The output may point into the window, which reading moves.
            output_.flush();
            if (!reader.readMore())
                break;
        }
        // Taken before the conversion, which moves the reader on; report() adds the fault's offset
        // to it.
        const std::int64_t start = reader.position();
        report(mboxConverter_.convert(reader, output_), path, start);
    }
    if (reader.readError() != 0) {
        skip(path, reader.position(),
             std::string("cannot read the rest: ") + std::strerror(reader.readError()));
    }
    // Still set only if no envelope line turned up. An empty or blank file leaves it false and is
    // passed over without a word.
    if (textBeforeEnvelope)
        skip(path, "not a mailbox: no line begins with \"From \"");
}

void MailboxImport::importMessageFile(const std::string& path, int fd) {
    MboxReader reader(fd, options_.readWindow);
    // The size before this message, to which the output is cut back if reading fails halfway.
    const std::int64_t mark = output_.size();
    const MessageConverter::Result result = fileConverter_.convert(reader, output_);
    // A file that cannot be read to its end is skipped whole.
    if (reader.readError() != 0) {
        output_.cutBack(mark);
        // The bytes consumed plus those still in the window: how far reading got.
        skip(path, reader.position() + static_cast<std::int64_t>(reader.text().size()),
             std::string("cannot read: ") + std::strerror(reader.readError()));
        return;
    }
    report(result, path, 0);
    // Has to happen before the return, because the output may point into the window of the reader,
    // which ends with this method.
    output_.flush();
}

void MailboxImport::importDirectory(const std::string& path) {
    const MessageDirectory directory(path);
    std::vector<std::string> files;
    std::string error;
    // A folder that could not be read is reported as such, not also as one without messages.
    if (!directory.list(files, error))
        skip(error);
    else if (files.empty() && !directory.isMaildir())
        skip(path, "no messages: neither a Maildir nor a folder of .eml files");
    // Runs after a listing error too, over whatever names were collected. Each file counts as one
    // message, whatever its name.
    for (const std::string& file : files) {
        const int fd = openInput(file);
        if (fd < 0)
            continue;
        importMessageFile(file, fd);
        ::close(fd);
    }
}

// A fault is placed within the whole input: a message that starts at byte 1000 with a fault at
// offset 24 is reported at byte 1024.
void MailboxImport::report(const MessageConverter::Result& result, const std::string& path,
                           std::int64_t messageStart) {
    if (result.fault == MessageConverter::Fault::none) {
        ++written_;
        return;
    }
    // The read error is told with the rest of the input.
    if (result.fault == MessageConverter::Fault::readFailed)
        return;
    skip(path, messageStart + static_cast<std::int64_t>(result.faultOffset),
         MessageConverter::describe(result.fault, options_.readWindow));
}

// Each call adds one to skipped_, be it for a whole input or a single message, and one is enough
// for run() to return someSkipped.
void MailboxImport::skip(const std::string& problem) {
    ++skipped_;
    err_ << program << escapedForTerminal(problem) << "; skipped\n";
}

void MailboxImport::skip(const std::string& path, const std::string& what) {
    // Joined unescaped, as the other overload escapes the whole text once.
    skip(path + ": " + what);
}

// Only the path is escaped; what is printed as it stands, so it must not carry text from the
// input.
void MailboxImport::skip(const std::string& path, std::int64_t position, const std::string& what) {
    ++skipped_;
    err_ << program << escapedForTerminal(path) << ": byte " << position << ": " << what
         << "; skipped\n";
}
