// libFuzzer target: the quoting and plain writers. Any text as a body line must quote into
// lines of "> " and at most 72 cells that keep every shown byte in order, never cut inside a
// UTF-8 character and carry no trailing blanks; any bytes as a mailbox must write every message
// plain as its header lines, an empty line, its body lines and an empty line, and quoted as the
// introduction and quoted lines only.

#include "compose/line_quoter.h"
#include "compose/message_writer.h"
#include "fuzz_check.h"
#include "mailbox/messages_collection.h"
#include "memory_file.h"
#include "mime/encoded_words.h"
#include "tv/cell_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t maxMessages = 8;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The bytes that quoting must keep: all but blanks, tabs and carriage returns.
std::string shownBytes(std::string_view text) {
    std::string kept;
    for (char c : text) {
        if (!isBlank(c)) {
            kept += c;
        }
    }
    return kept;
}

// The length of the valid UTF-8 sequence at the start, 0 when there is none.
std::size_t utf8Length(std::string_view text) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80) {
        return 1;
    }
    std::size_t length = first >= 0xC2 && first <= 0xDF   ? 2
                         : first >= 0xE0 && first <= 0xEF ? 3
                         : first >= 0xF0 && first <= 0xF4 ? 4
                                                          : 0;
    if (length == 0 || text.size() < length) {
        return 0;
    }
    char32_t code = first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < minimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool validUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = utf8Length(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        require(end != std::string::npos, "every written line ends in a line feed");
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Checks the quoted lines and gives back the shown bytes they hold.
std::string requireQuotedLines(const std::vector<std::string>& lines, std::size_t from, bool utf8) {
    std::string kept;
    for (std::size_t i = from; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        require(line.compare(0, 2, "> ") == 0, "quoted lines start with \"> \"");
        const std::string_view text = std::string_view(line).substr(2);
        require(cellWidth(text) <= quoteWidth, "quoted lines fit 72 cells");
        require(text.find_first_not_of(' ') == std::string_view::npos || !isBlank(text.back()),
                "quoted lines have no trailing blanks");
        require(!utf8 || validUtf8(text), "no cut inside a character");
        kept += shownBytes(text);
    }
    return kept;
}

void quoteOneLine(std::string_view input) {
    const std::string_view text = input.substr(0, input.find('\n'));
    std::ostringstream out;
    writeQuotedLine(out, text);
    const std::vector<std::string> lines = linesOf(out.str());
    require(!lines.empty(), "a body line gives at least one quoted line");
    require(requireQuotedLines(lines, 0, validUtf8(text)) == shownBytes(text),
            "quoting keeps every shown byte in order");
}

void writeMailbox(const std::uint8_t* data, std::size_t size) {
    const MemoryFile file(data, size);
    if (!file.valid()) {
        return;
    }
    TMessagesCollection messages(file.path(), TMessagesCollection::memoryNeverLow,
                                 &EncodedWords::decode);
    for (std::int32_t i = 0; i < std::min(messages.messageCount(), maxMessages); ++i) {
        std::ostringstream plain;
        writeMessagePlain(messages, i, plain);
        const MessageInfo& m = messages.messageAt(i);
        const std::vector<std::string> lines = linesOf(plain.str());
        const auto header = static_cast<std::size_t>(m.headerLineCount());
        const auto body = static_cast<std::size_t>(m.bodyLineCount());
        require(lines.size() == header + 1 + body + 1, "plain: header, empty, body, empty");
        require(lines[header].empty() && lines.back().empty(), "plain: the empty lines");
        messages.loadHeaderLines(i);
        for (std::size_t h = 0; h < header; ++h) {
            require(lines[h] == (*m.loadedHeaderLines())[h], "plain: the header lines as read");
        }
        messages.loadBodyLines(i, 0, m.bodyLineCount() - 1);
        for (std::size_t b = 0; b < body && m.loadedBodyLines() != nullptr; ++b) {
            require(lines[header + 1 + b] == (*m.loadedBodyLines())[b].text,
                    "plain: the body lines as read");
        }

        std::ostringstream quoted;
        writeMessageQuoted(messages, i, quoted);
        const std::vector<std::string> intro = linesOf(quoted.str());
        const std::size_t introLines = m.dateText() ? 4 : 3;
        require(intro.size() >= introLines + body, "quoted: introduction and every line");
        require(intro[0].empty() && intro[introLines - 1].empty(), "quoted: the empty lines");
        requireQuotedLines(intro, introLines, false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quoteOneLine(std::string_view(reinterpret_cast<const char*>(data), size));
    writeMailbox(data, size);
    return 0;
}
