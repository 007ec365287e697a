// Prints a mailbox as the program reads it, one tab-separated line per message in the
// collection's order; with -b N also message N's header and body lines. With -d the sender,
// from and subject are shown as the program shows them, their encoded words decoded, instead
// of as they stand in the file, and the body lines are those the message window shows in
// decoded mode: a MIME message's decoded text, its attachment and note lines included. For
// debugging and scripts: the format stays stable.
//   mailbox-dump [-d] [-t YYYY-MM-DD] [-b N] FILE

#include "mailbox/body_blocks.h"
#include "mailbox/message_date.h"
#include "mailbox/messages_collection.h"
#include "mime/encoded_words.h"
#include "mime/message_decoder.h"
#include "mime/mime_library.h"
#include "tools/escaped_text.h"
#include "tv/cell_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// fputs stops at a zero byte, but the escaped text holds none: such a byte has become "\x00", so
// the whole value is printed.
void putEscaped(std::string_view text) {
    std::fputs(escapedText(text).c_str(), stdout);
}

// Writes its own leading tab, so calls can simply follow each other. A missing value prints as \N,
// which stays distinct from an empty one and from real text, where a backslash comes out doubled.
void putText(std::optional<std::string_view> text) {
    std::putchar('\t');
    if (text) {
        putEscaped(*text);
    } else {
        std::fputs("\\N", stdout);
    }
}

// decoded: the sender, from and subject as the program shows them, else as in the file.
void putMessage(std::int32_t index, const MessageInfo& m, bool decoded) {
    const MessageDate& date = m.date();
    std::printf("%d\t%lld\t%d\t%d\t%d\t%d\t%d\t%u\t%u\t%u\t%u\t%u\t%u", index,
                static_cast<long long>(m.headerOffset()), m.headerLineCount(), m.bodyLineCount(),
                m.bodyWidth(), m.urgent() ? 1 : 0, m.expired() ? 1 : 0, date.yearCode, date.month,
                date.day, date.hour, date.minute, date.second);
    putText(decoded ? m.shownSender() : m.sender());
    putText(decoded ? m.shownFrom() : m.from());
    putText(m.replyTo());
    putText(decoded ? m.shownSubject() : m.subject());
    putText(m.dateText());
    std::putchar('\n');
}

void putBodyLine(const BodyLine& line) {
    std::printf("%d\t", line.quoted);
    putEscaped(line.text);
    std::putchar('\n');
}

void putHeaderLines(TMessagesCollection& messages, std::int32_t index) {
    MessageInfo& m = messages.messageAt(index);
    messages.loadHeaderLines(index);
    if (const HeaderLines* header = m.loadedHeaderLines()) {
        for (std::string_view line : *header) {
            std::fputs("H\t", stdout);
            putEscaped(line);
            std::putchar('\n');
        }
    }
    m.releaseHeaderLines();
}

void putFileBodyLines(TMessagesCollection& messages, std::int32_t index) {
    MessageInfo& m = messages.messageAt(index);
    for (BodyBlocks::Block block : BodyBlocks(m.bodyLineCount())) {
        messages.loadBodyLines(index, block.first, block.last);
        const std::vector<BodyLine>* body = m.loadedBodyLines();
        if (body == nullptr) {
            break;
        }
        for (std::int32_t b = block.first; b <= block.last; ++b) {
            std::size_t k = static_cast<std::size_t>(b - m.firstLoadedLine());
            if (k >= body->size()) {
                break;
            }
            putBodyLine((*body)[k]);
        }
    }
    m.releaseBodyLines();
}

// The body lines as the message window shows them in decoded mode: a MIME message's decoded
// text, and a message without MIME fields (or one the file no longer holds) by its own lines.
void putDecodedBodyLines(TMessagesCollection& messages, std::int32_t index) {
    if (messages.messageAt(index).mime()) {
        std::optional<DecodedMessage> decoded =
            MessageDecoder::forMessage(messages, index, cellWidth).decode();
        if (decoded) {
            for (const BodyLine& line : decoded->lines) {
                putBodyLine(line);
            }
            return;
        }
    }
    putFileBodyLines(messages, index);
}

bool parseDay(const char* text, MessageDate& date) {
    int year = 0;
    int month = 0;
    int day = 0;
    char extra = 0;
    // The %c only matches when something follows the day, so "2024-05-01x" converts four fields
    // and is refused. The date is written only on success.
    if (std::sscanf(text, "%4d-%2d-%2d%c", &year, &month, &day, &extra) != 3 || month < 1 ||
        month > 12 || day < 1 || day > 31) {
        return false;
    }
    date = dayEnd(year, month, day);
    return true;
}

// Why the reader found no file to read at path.
void reportUnopened(const char* path) {
    struct stat info {};
    const char* reason = nullptr;
    // Each test rules out one cause, and errno is read right after the call that set it. The last
    // branch covers a file that opens here although the collection reported it as not open.
    if (::stat(path, &info) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
    } else if (int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC); fd < 0) {
        reason = std::strerror(errno);
    } else {
        ::close(fd);
        reason = "cannot be read";
    }
    std::fprintf(stderr, "mailbox-dump: %s: %s\n", path, reason);
}

int usage() {
    std::fputs("usage: mailbox-dump [-d] [-t YYYY-MM-DD] [-b N] FILE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const char* path = nullptr;
    long bodyIndex = -1;
    bool decoded = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-d") {
            decoded = true;
        } else if ((arg == "-t" || arg == "-b") && i + 1 < argc) {
            const char* value = argv[++i];
            if (arg == "-t") {
                MessageDate today;
                if (!parseDay(value, today)) {
                    return usage();
                }
                setTodayEnd(today);
            } else {
                char* end = nullptr;
                bodyIndex = std::strtol(value, &end, 10);
                if (*value == '\0' || *end != '\0' || bodyIndex < 0) {
                    return usage();
                }
            }
        } else if (path == nullptr && arg != "-t" && arg != "-b") {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (path == nullptr) {
        return usage();
    }
    // Decoded as the program decodes them, so that the order is the program's.
    TMessagesCollection messages(path, TMessagesCollection::memoryNeverLow, &EncodedWords::decode);
    if (!messages.fileOpen()) {
        reportUnopened(path);
        return 1;
    }
    for (std::int32_t i = 0; i < messages.messageCount(); ++i) {
        putMessage(i, messages.messageAt(i), decoded);
    }
    if (bodyIndex >= 0 && bodyIndex < messages.messageCount()) {
        const auto index = static_cast<std::int32_t>(bodyIndex);
        putHeaderLines(messages, index);
        if (decoded) {
            putDecodedBodyLines(messages, index);
        } else {
            putFileBodyLines(messages, index);
        }
    }
    return 0;
}
