// libFuzzer target: wrenquill-import on any bytes as an mbox (either quoting) or as one .eml
// file, through a read window of 64 to 637 bytes or the real one, so that messages are held
// whole or read twice. The property is the round trip: every message that the rules keep
// reads back through the program's reader with the header fields and the body lines it had,
// and no other message is written. The expected messages come from a model of the rules
// written here on its own: split at envelope lines, undo the quoting, drop the Content-Length
// fields, skip the messages whose header is bad or does not fit the window.
//
// The first input byte chooses the format, the second the window; the rest is the file.

#include "fuzz_check.h"
#include "mailbox/messages_collection.h"
#include "tests/support/temp_dir.h"
#include "tools/mailbox_import.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Format { mboxo, mboxrd, eml };

constexpr std::size_t pieceLimit = 510;

struct Line {
    std::string_view text; // without its line feed
    bool lineFeed;
    std::size_t start; // in the file
};

std::vector<Line> linesOf(std::string_view file) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < file.size()) {
        const std::size_t end = file.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back({file.substr(start), false, start});
            break;
        }
        lines.push_back({file.substr(start, end - start), true, start});
        start = end + 1;
    }
    return lines;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// mboxo took "From " lines for ">From "; mboxrd put one more '>' before any ">...>From ".
std::string_view unquoted(Format format, std::string_view line) {
    std::size_t marks = 0;
    while (marks < line.size() && line[marks] == '>')
        ++marks;
    if (marks == 0 || !startsWith(line.substr(marks), "From "))
        return line;
    return format == Format::mboxrd || (format == Format::mboxo && marks == 1) ? line.substr(1)
                                                                               : line;
}

// The lines the reader gives for one line of a file: pieces of 510 characters, trimmed.
std::vector<std::string> readerLines(std::string_view line) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    do {
        pieces.emplace_back(trimmed(line.substr(std::min(at, line.size()), pieceLimit)));
        at += pieceLimit;
    } while (at <= line.size());
    return pieces;
}

// What the reader counts of the body length for one line: each piece its characters less a
// final carriage return, and one byte.
std::int64_t readerCount(std::string_view line) {
    std::int64_t count = 0;
    std::size_t at = 0;
    do {
        const std::string_view piece = line.substr(std::min(at, line.size()), pieceLimit);
        const bool endsInReturn = !piece.empty() && piece.back() == '\r';
        count += static_cast<std::int64_t>(piece.size()) + (endsInReturn ? 0 : 1);
        at += pieceLimit;
    } while (at <= line.size());
    return count;
}

// The reader reads the line as one header line: no piece that trims to nothing, and no empty
// piece after a full one.
bool readWhole(std::string_view line) {
    if (line.empty() || line.size() % pieceLimit == 0)
        return false;
    for (std::size_t at = 0; at < line.size(); at += pieceLimit) {
        if (trimmed(line.substr(at, pieceLimit)).empty())
            return false;
    }
    return true;
}

// Some blank splits the line into two lines that are both read whole.
bool foldable(std::string_view line) {
    const std::string cr = !line.empty() && line.back() == '\r' ? "\r" : "";
    const std::string_view text = line.substr(0, line.size() - cr.size());
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (!isBlank(text[at]))
            continue;
        const std::string before = std::string(text.substr(0, at)) + cr;
        const std::string after = std::string(text.substr(at)) + cr;
        if (!trimmed(before).empty() && readWhole(before) && readWhole(after))
            return true;
    }
    return false;
}

bool isField(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && line[at] > ' ' && line[at] < 0x7F && line[at] != ':')
        ++at;
    if (at == 0)
        return false;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    return at < line.size() && line[at] == ':';
}

bool isContentLength(std::string_view line) {
    std::string name(line.substr(0, 14));
    for (char& c : name)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (name != "content-length")
        return false;
    std::size_t at = 14;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    return at < line.size() && line[at] == ':';
}

std::string withoutReturn(std::string_view line) {
    return std::string(!line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1)
                                                            : line);
}

// A message as it must read back: its fields unfolded (each physical line without its
// carriage return), and its body as the reader's lines.
struct Message {
    std::vector<std::string> fields;
    std::vector<std::string> body;
};

class Model {
public:
    Model(Format format, std::string_view file, std::size_t window)
        : format_(format), file_(file), window_(window), lines_(linesOf(file)) {}

    std::vector<Message> messages() {
        std::vector<Message> kept;
        std::size_t k = 0;
        if (format_ != Format::eml) {
            while (k < lines_.size() && !envelope(k))
                ++k;
        }
        while (k < lines_.size()) {
            // A message file is one message; an mbox's ends at the next envelope line.
            std::size_t end = format_ == Format::eml ? lines_.size() : k + 1;
            while (end < lines_.size() && !envelope(end))
                ++end;
            Message message;
            if (take(k, end, message))
                kept.push_back(message);
            k = end;
        }
        return kept;
    }

private:
    bool envelope(std::size_t k) const { return startsWith(lines_[k].text, "From "); }

    // The header is read within the window from the message's first byte: each of its lines
    // must end there (a last line without a line feed: the file must).
    bool fits(std::size_t k, std::size_t messageStart) const {
        const Line& line = lines_[k];
        const std::size_t end = line.lineFeed ? line.start + line.text.size() : file_.size();
        return end - messageStart < window_;
    }

    bool take(std::size_t k, std::size_t end, Message& message) const {
        const std::size_t start = lines_[k].start;
        if (envelope(k)) {
            if (!fits(k, start))
                return false;
            ++k;
        }
        bool dropping = false;
        bool first = true;
        for (;; ++k) {
            if (k == end || !fits(k, start))
                return false;
            const Line& raw = lines_[k];
            const std::string_view line = unquoted(format_, raw.text);
            if (trimmed(line).empty()) {
                if (first)
                    return false;
                break;
            }
            if (!raw.lineFeed || line.find('\0') != std::string_view::npos)
                return false;
            if (isBlank(line[0])) {
                if (first)
                    return false;
                if (dropping)
                    continue;
            } else if (isContentLength(line)) {
                dropping = true;
                first = false;
                continue;
            } else if (isField(line) || startsWith(line, "From ")) {
                dropping = false;
            } else {
                return false;
            }
            if (!readWhole(line) && !foldable(line))
                return false;
            if (isBlank(line[0]) && !message.fields.empty())
                message.fields.back() += withoutReturn(line);
            else
                message.fields.push_back(withoutReturn(line));
            first = false;
        }
        std::size_t bodyEnd = end;
        // In an mbox the last empty line stood before the next envelope line.
        if (format_ != Format::eml && bodyEnd > k + 1) {
            const std::string_view last = unquoted(format_, lines_[bodyEnd - 1].text);
            if (last.empty() || last == "\r")
                --bodyEnd;
        }
        std::int64_t length = 0;
        for (std::size_t b = k + 1; b < bodyEnd; ++b) {
            const std::string_view line = unquoted(format_, lines_[b].text);
            for (std::string& piece : readerLines(line))
                message.body.push_back(std::move(piece));
            length += readerCount(line);
        }
        if (bodyEnd == k + 1) {
            message.body.emplace_back();
            length = 1;
        }
        message.fields.push_back("Content-Length: " + std::to_string(length));
        return true;
    }

    Format format_;
    std::string_view file_;
    std::size_t window_;
    std::vector<Line> lines_;
};

// The header lines written at a message's start, up to the empty line.
std::vector<std::string_view> writtenHeader(std::string_view output, std::int64_t offset) {
    std::vector<std::string_view> lines;
    for (const Line& line : linesOf(output.substr(static_cast<std::size_t>(offset)))) {
        if (trimmed(line.text).empty())
            break;
        lines.push_back(line.text);
    }
    return lines;
}

void requireReadsBack(const std::vector<Message>& expected, const std::string& path,
                      const std::string& output) {
    TMessagesCollection collection(path, TMessagesCollection::memoryNeverLow, nullptr, 0);
    require(collection.messageCount() == static_cast<std::int32_t>(expected.size()),
            "the reader finds every message the rules keep, and no other");
    std::vector<std::int32_t> order(expected.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::int32_t>(i);
    std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return collection.messageAt(a).headerOffset() < collection.messageAt(b).headerOffset();
    });
    for (std::size_t n = 0; n < expected.size(); ++n) {
        const std::int32_t index = order[n];
        MessageInfo& info = collection.messageAt(index);
        const std::vector<std::string_view> header = writtenHeader(output, info.headerOffset());
        std::vector<std::string> fields;
        std::vector<std::string> pieces;
        for (std::string_view line : header) {
            if (isBlank(line[0]) && !fields.empty())
                fields.back() += withoutReturn(line);
            else
                fields.push_back(withoutReturn(line));
            for (std::string& piece : readerLines(line))
                pieces.push_back(std::move(piece));
        }
        require(fields == expected[n].fields,
                "the header's fields are the input's, unfolded, with the right Content-Length");
        collection.loadHeaderLines(index);
        require(info.loadedHeaderLines() != nullptr &&
                    std::vector<std::string>(info.loadedHeaderLines()->begin(),
                                             info.loadedHeaderLines()->end()) == pieces,
                "the reader reads every header line written");
        const std::vector<std::string>& body = expected[n].body;
        require(info.bodyLineCount() == static_cast<std::int32_t>(body.size()),
                "the body has its lines");
        collection.loadBodyLines(index, 0, info.bodyLineCount() - 1);
        require(info.loadedBodyLines() != nullptr, "the body loads");
        for (std::size_t b = 0; b < body.size(); ++b)
            require((*info.loadedBodyLines())[b].text == body[b], "every body line reads back");
        info.releaseBodyLines();
        info.releaseHeaderLines();
    }
}

struct Import {
    MailboxImport::ExitStatus status;
    std::string out;
};

Import importFile(const TempDir& dir, const std::string& input, const std::string& output,
                  Format format, std::size_t window) {
    ImportOptions options;
    options.mboxrd = format == Format::mboxrd;
    options.inputs = {dir.file(input)};
    options.output = dir.file(output);
    options.readWindow = window;
    std::ostringstream out;
    std::ostringstream err;
    MailboxImport import(options, out, err);
    const MailboxImport::ExitStatus status = import.run();
    return {status, out.str()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const auto format = static_cast<Format>(data[0] % 3);
    const std::size_t window =
        data[1] < 192 ? 64 + 3 * std::size_t{data[1]} : MboxReader::defaultCapacity;
    const std::string_view file(reinterpret_cast<const char*>(data) + 2, size - 2);

    const TempDir dir;
    const std::string name = format == Format::eml ? "in.eml" : "in.mbox";
    dir.write(name, file);
    const Import run = importFile(dir, name, "out.ELM", format, window);
    const std::vector<Message> expected = Model(format, file, window).messages();
    require((run.status == MailboxImport::noneWritten) == expected.empty(),
            "the exit status says whether anything was written");
    if (expected.empty())
        return 0;
    require(run.out.starts_with(std::to_string(expected.size()) +
                                (expected.size() == 1 ? " message written" : " messages written")),
            "the count printed is the messages written");
    const std::string output = dir.read("out.ELM");
    requireReadsBack(expected, dir.file("out.ELM"), output);

    // Held whole or read twice, a message is written the same, byte for byte.
    if (window != MboxReader::defaultCapacity &&
        Model(format, file, MboxReader::defaultCapacity).messages().size() == expected.size()) {
        importFile(dir, name, "whole.ELM", format, MboxReader::defaultCapacity);
        require(dir.read("whole.ELM") == output, "the window changes nothing that is written");
    }
    return 0;
}
