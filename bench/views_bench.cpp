// The CPU that one key costs in the mailbox windows of the real application, on the memory
// screen, and how many blocks of 50 lines each key loads from the mailbox file:
// - Down, PgDn and Ctrl-Right in the message window on a message of 100,000 lines;
// - Down and End in the overview of a mailbox of 1,000,000 messages, beside the same keys in
//   one of 100 messages (the figures should not depend on the mailbox's size);
// - MIME messages: showing one with 50 MiB of base64 attachments (time, and the memory it
//   holds beyond its text), showing one of 100,000 quoted-printable lines, and Down and PgDn
//   on its decoded text beside the same keys on a message of 100,000 lines of its own.
// The mailboxes are written to a temporary directory and removed at the end.

#include "app/my_app.h"
#include "app/open_mailbox.h"
#include "bench/process_memory.h"
#include "bench/terminal_bytes.h"
#include "mailbox/messages_collection.h"
#include "mime/decoded_message.h"
#include "mime/encoded_words.h"
#include "tv/desktop.h"
#include "tv/keys.h"
#include "tv/platform/memory_platform.h"
#include "views/body_view.h"
#include "views/mail_commands.h"
#include "views/msg_selector.h"
#include "views/msg_selector_window.h"
#include "views/msg_window.h"
#include "views/selection_notice.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int runs = 5;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Writes messages one after another; each gets its Content-Length.
class MailboxWriter {
public:
    explicit MailboxWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
        if (file_ == nullptr) {
            std::perror(path.c_str());
            std::exit(1);
        }
    }
    ~MailboxWriter() { std::fclose(file_); }
    MailboxWriter(const MailboxWriter&) = delete;
    MailboxWriter& operator=(const MailboxWriter&) = delete;

    void add(const std::string& header, const std::function<void(std::string&)>& bodyOf) {
        body_.clear();
        bodyOf(body_);
        std::fprintf(file_, "%sContent-Length: %zu\n\n", header.c_str(), body_.size());
        std::fwrite(body_.data(), 1, body_.size(), file_);
    }

private:
    std::FILE* file_;
    std::string body_;
};

// `count` lines of the format, each with its number.
void appendNumberedLines(std::string& body, int count, const char* format) {
    char line[128];
    for (int i = 0; i < count; ++i) {
        const int n = std::snprintf(line, sizeof line, format, i);
        body.append(line, static_cast<std::size_t>(n));
    }
}

// Two messages of 100,000 lines each.
void writeLongMessages(const std::string& path) {
    MailboxWriter out(path);
    for (int m = 1; m <= 2; ++m) {
        out.add("From: Writer " + std::to_string(m) + " <w" + std::to_string(m) +
                    "@example.org>\nSubject: A long message\n",
                [](std::string& body) {
                    appendNumberedLines(body, 100000,
                                        "Line %06d of the long message, with a few words to "
                                        "fill it.\n");
                });
    }
}

// Base64 lines of `bytes` pseudo-random bytes, 76 characters each.
void appendBase64(std::string& out, std::size_t bytes, unsigned seed) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes / 3 * 4; ++i) {
        seed = seed * 1103515245u + 12345u;
        out += alphabet[(seed >> 16) & 63];
        if (++column == 76) {
            out += '\n';
            column = 0;
        }
    }
    out += '\n';
}

constexpr std::size_t attachmentBytes = 25u << 20;
constexpr int decodedLines = 100000;

// In their order: two messages of a short text and two base64 attachments of 25 MiB each, a
// message of 100,000 quoted-printable lines, and one of 100,000 lines without MIME fields.
void writeMimeMessages(const std::string& path) {
    MailboxWriter out(path);
    const std::string mime = "MIME-Version: 1.0\n";
    for (int m = 1; m <= 2; ++m) {
        out.add("From: Sender <s@example.org>\nSubject: A big attachments " + std::to_string(m) +
                    "\n" + mime + "Content-Type: multipart/mixed; boundary=XX\n",
                [m](std::string& body) {
                    body = "--XX\nContent-Type: text/plain; charset=utf-8\n\nThe reports, "
                           "as promised.\nAnn\n";
                    for (int a = 0; a < 2; ++a) {
                        body += "--XX\nContent-Type: application/octet-stream; name=r" +
                                std::to_string(a) + ".bin\nContent-Transfer-Encoding: base64\n\n";
                        appendBase64(body, attachmentBytes, static_cast<unsigned>(m * 7 + a));
                    }
                    body += "--XX--\n";
                });
    }
    out.add("From: Sender <s@example.org>\nSubject: B quoted-printable\n" + mime +
                "Content-Type: text/plain; charset=iso-8859-1\n"
                "Content-Transfer-Encoding: quoted-printable\n",
            [](std::string& body) {
                appendNumberedLines(body, decodedLines,
                                    "Line %06d of the long message, caf=E9 and =\n"
                                    "cr=E8me =3D a few words to fill it.\n");
            });
    out.add("From: Sender <s@example.org>\nSubject: C plain\n", [](std::string& body) {
        appendNumberedLines(body, decodedLines,
                            "Line %06d of the long message, caf\xC3\xA9 and cr\xC3\xA8me = a few "
                            "words to fill it.\n");
    });
}

// n short messages, in the order they sort in.
void writeManyMessages(const std::string& path, int n) {
    MailboxWriter out(path);
    char header[160];
    for (int i = 0; i < n; ++i) {
        std::snprintf(header, sizeof header,
                      "From: Writer %07d <w%07d@example.org>\nSender: w%07d@example.org\n"
                      "Subject: Message number %07d\n",
                      i, i, i, i);
        out.add(header, [i](std::string& body) {
            body = "Body of message " + std::to_string(i) + ".\nSecond line.\n";
        });
    }
}

// The real application on a memory screen of 80x25 with one mailbox opened.
class Session {
public:
    explicit Session(const std::string& path) {
        auto platform = std::make_unique<MemoryPlatform>(80, 25);
        screen_ = platform.get();
        // Once the keys are done, the run ends: no once-a-second wakes in the figures.
        screen_->idleLimitMs = 0;
        app_ = std::make_unique<TMyApp>(std::move(platform));
        mailbox_ = std::make_shared<TMessagesCollection>(path, TMessagesCollection::memoryNeverLow,
                                                         &EncodedWords::decode);
        if (mailbox_->messageCount() == 0) {
            std::fprintf(stderr, "%s holds no message\n", path.c_str());
            std::exit(1);
        }
        showMailbox(*app_, mailbox_);
        run();
    }

    void run() {
        try {
            app_->run();
        } catch (const MemoryPlatform::ScriptExhausted&) {
        }
    }
    void push(std::uint16_t key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            screen_->pushKey(key);
        }
    }
    // The CPU seconds of running what was pushed.
    double timed() {
        const double start = cpuSeconds();
        run();
        return cpuSeconds() - start;
    }
    // The CPU seconds of one idle step of the event loop and the flush that follows it.
    double idleSeconds(int calls) {
        const double start = cpuSeconds();
        for (int i = 0; i < calls; ++i) {
            app_->idle();
            app_->flushScreen();
        }
        return (cpuSeconds() - start) / calls;
    }

    TBodyView& body() const { return *window<TMsgWindow>("message").body; }
    TMsgSelector& overview() const { return *window<TMsgSelectorWindow>("overview").selector; }
    TMessagesCollection& mailbox() const { return *mailbox_; }
    MemoryPlatform& screen() const { return *screen_; }

private:
    // The desktop's window of that type; the run ends without one.
    template <typename Window>
    static Window& window(const char* kind) {
        for (int i = 0; i < TProgram::deskTop->count(); ++i) {
            if (auto* w = dynamic_cast<Window*>(TProgram::deskTop->at(i))) {
                return *w;
            }
        }
        std::fprintf(stderr, "no %s window\n", kind);
        std::exit(1);
    }

    MemoryPlatform* screen_ = nullptr;
    std::unique_ptr<TMyApp> app_;
    std::shared_ptr<TMessagesCollection> mailbox_;
};

// The blocks of the body view's message that are loaded now.
struct LoadedBlocks {
    std::int32_t message = -1;
    std::set<std::int32_t> blocks;
};

LoadedBlocks loadedBlocks(const Session& s) {
    LoadedBlocks now;
    now.message = s.body().current;
    const MessageInfo& info = s.mailbox().messageAt(now.message);
    if (const auto* lines = info.loadedBodyLines(); lines != nullptr && !lines->empty()) {
        const std::int32_t first = info.firstLoadedLine() / MessageInfo::blockLines;
        const std::int32_t last =
            (info.firstLoadedLine() + static_cast<std::int32_t>(lines->size()) - 1) /
            MessageInfo::blockLines;
        for (std::int32_t b = first; b <= last; ++b) {
            now.blocks.insert(b);
        }
    }
    return now;
}

// Blocks present after a key that were not before it (all of them for another message).
int newBlocks(const LoadedBlocks& before, const LoadedBlocks& after) {
    int count = 0;
    for (std::int32_t b : after.blocks) {
        if (before.message != after.message || before.blocks.count(b) == 0) {
            ++count;
        }
    }
    return count;
}

struct KeyFigures {
    double microseconds = 0; // best of the runs
    int maxBlocks = 0;
    double meanBlocks = 0;
};

// Runs `pattern` (pushed `cycles` times) after `prepare`, `runs` times; the CPU per key of the
// best run, and in one more run the blocks each key loaded.
KeyFigures measure(Session& s, const std::function<void()>& prepare,
                   const std::vector<std::uint16_t>& pattern, int cycles) {
    KeyFigures f;
    const int keys = static_cast<int>(pattern.size()) * cycles;
    for (int r = 0; r < runs; ++r) {
        prepare();
        s.run();
        for (int c = 0; c < cycles; ++c) {
            for (std::uint16_t key : pattern) {
                s.push(key);
            }
        }
        const double us = s.timed() * 1e6 / keys;
        if (r == 0 || us < f.microseconds) {
            f.microseconds = us;
        }
    }
    prepare();
    s.run();
    LoadedBlocks before = loadedBlocks(s);
    long total = 0;
    for (int c = 0; c < cycles; ++c) {
        for (std::uint16_t key : pattern) {
            s.push(key);
            s.screen().pushAction([&] {
                const LoadedBlocks after = loadedBlocks(s);
                const int n = newBlocks(before, after);
                f.maxBlocks = std::max(f.maxBlocks, n);
                total += n;
                before = after;
            });
        }
    }
    s.run();
    f.meanBlocks = static_cast<double>(total) / keys;
    return f;
}

// Stops the benchmark when the keys did not do what they should have.
void expect(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "the keys did not work: %s\n", what);
        std::exit(1);
    }
}

void report(const char* what, const KeyFigures& f) {
    std::printf("%-44s %8.2f us CPU per key, blocks per key: max %d, mean %.3f\n", what,
                f.microseconds, f.maxBlocks, f.meanBlocks);
}

std::vector<std::uint16_t> repeated(std::uint16_t key, int times) {
    return std::vector<std::uint16_t>(static_cast<std::size_t>(times), key);
}

std::vector<std::uint16_t> joined(std::vector<std::uint16_t> a,
                                  const std::vector<std::uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct OverviewFigures {
    KeyFigures down;
    KeyFigures end;
    double idle = 0;
};

// The overview in front, its focus in the mailbox's middle: 40 Down and 40 Up, and End and
// Home by turns, so that every key moves the focus (and the message window follows). In
// another order than the classic one when asked, chosen as Order chooses it.
OverviewFigures measureOverview(const std::string& path,
                                MessageOrder order = MessageOrder::classic) {
    Session s(path);
    expect(s.mailbox().messageCount() == 100 || s.mailbox().messageCount() == 1000000,
           "the mailbox's messages");
    if (order != MessageOrder::classic) {
        SelectionNotice notice{&s.mailbox(), nullptr, s.mailbox().reorder(order, 0)};
        message(TProgram::deskTop, evBroadcast, cmMessagesReordered, &notice);
    }
    s.push(kbF6);
    s.run();
    const std::int32_t middle = s.mailbox().messageCount() / 2;
    const auto toMiddle = [&s, middle] { s.overview().focusItem(middle); };
    OverviewFigures f;
    f.down = measure(s, toMiddle, joined(repeated(kbDown, 40), repeated(kbUp, 40)), 50);
    expect(s.overview().focused == middle && s.body().current == middle, "overview Down");
    f.end = measure(s, toMiddle, {kbEnd, kbHome}, 2000);
    expect(s.body().current == s.overview().topItem, "overview End");
    f.idle = s.idleSeconds(2000) * 1e6;
    return f;
}

struct DecodedFigures {
    double showAttachments = 0; // ms, the best of the runs
    double showQuotedPrintable = 0;
    long long heldBeyondText = 0;
    long long peakGrowth = 0;
    long long textBytes = 0;
    KeyFigures decodedDown;
    KeyFigures decodedPageDown;
    KeyFigures plainDown;
    KeyFigures plainPageDown;
};

long long textBytesOf(const DecodedMessage& message) {
    long long bytes = 0;
    for (const BodyLine& line : message.lines) {
        bytes += static_cast<long long>(line.text.size());
    }
    return bytes;
}

// The wall-clock milliseconds of showing message `to` after message `from`, the best of the
// runs: decoding it from the file and drawing it.
double showMilliseconds(Session& s, std::int32_t from, std::int32_t to) {
    double best = 0;
    for (int r = 0; r < runs; ++r) {
        s.body().showMessage(from);
        const auto start = std::chrono::steady_clock::now();
        s.body().showMessage(to);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        best = r == 0 ? ms : std::min(best, ms);
    }
    return best;
}

DecodedFigures measureDecoded(const std::string& path) {
    Session s(path);
    expect(s.mailbox().messageCount() == 4 && s.mailbox().messageAt(0).mime() &&
               !s.mailbox().messageAt(3).mime(),
           "the MIME mailbox's messages");
    DecodedFigures f;
    f.showAttachments = showMilliseconds(s, 1, 0);
    expect(s.body().current == 0 && s.body().decoded() != nullptr, "showing the attachments");
    // The memory that showing one holds, beside a message of its own lines.
    s.body().showMessage(3);
    const long long peakBefore = ProcessMemory::peakBase();
    const long long heapBefore = ProcessMemory::heapInUse();
    s.body().showMessage(0);
    f.peakGrowth = ProcessMemory::peakResidentBytes() - peakBefore;
    f.textBytes = textBytesOf(*s.body().decoded());
    f.heldBeyondText = ProcessMemory::heapInUse() - heapBefore - f.textBytes;
    f.showQuotedPrintable = showMilliseconds(s, 3, 2);
    const auto toQuoted = [&s] {
        s.body().showMessage(2);
        s.push(kbCtrlPgUp);
    };
    const auto toPlain = [&s] {
        s.body().showMessage(3);
        s.push(kbCtrlPgUp);
    };
    f.decodedDown = measure(s, toQuoted, {kbDown}, 20000);
    expect(s.body().delta.y == 20000 && s.body().decoded() != nullptr, "decoded Down");
    f.decodedPageDown = measure(s, toQuoted, {kbPgDn}, 5000);
    f.plainDown = measure(s, toPlain, {kbDown}, 20000);
    expect(s.body().delta.y == 20000 && s.body().decoded() == nullptr, "plain Down");
    f.plainPageDown = measure(s, toPlain, {kbPgDn}, 5000);
    return f;
}

void reportShow(const char* what, double milliseconds) {
    std::printf("%-44s %8.2f ms to show it (wall clock)\n", what, milliseconds);
}

} // namespace

int main() {
    std::error_code error;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("wq-views-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directory(dir, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s\n", dir.c_str());
        return 1;
    }
    const std::string longPath = (dir / "LONG.ELM").string();
    const std::string smallPath = (dir / "SMALL.ELM").string();
    const std::string hugePath = (dir / "HUGE.ELM").string();
    const std::string mimePath = (dir / "MIME.ELM").string();
    writeLongMessages(longPath);
    writeMimeMessages(mimePath);
    writeManyMessages(smallPath, 100);
    writeManyMessages(hugePath, 1000000);
    std::printf("screen 80x25, best of %d runs; a block is 50 lines\n", runs);

    {
        Session s(longPath);
        const auto toTop = [&s] {
            s.push(kbCtrlLeft);
            s.push(kbCtrlPgUp);
        };
        const KeyFigures down = measure(s, toTop, {kbDown}, 20000);
        expect(s.body().delta.y == 20000, "Down");
        const KeyFigures pageDown = measure(s, toTop, {kbPgDn}, 10000);
        expect(s.body().delta.y == 10000 * (s.body().size.y - 1), "PgDn");
        const KeyFigures next = measure(s, toTop, {kbCtrlRight, kbCtrlLeft}, 1000);
        expect(s.body().current == 0, "Ctrl-Right");
        report("message window, 100,000 lines: Down", down);
        report("message window, 100,000 lines: PgDn", pageDown);
        report("message window, 100,000 lines: Ctrl-Right", next);
        std::printf("%-44s %8.2f us CPU\n", "idle step (commands, flush)",
                    s.idleSeconds(2000) * 1e6);
    }
    std::printf("mailboxes: 2 messages of 100,000 lines, 100 messages, 1,000,000 messages\n");
    const OverviewFigures small = measureOverview(smallPath);
    const OverviewFigures huge = measureOverview(hugePath);
    report("overview, 100 messages: Down", small.down);
    report("overview, 1,000,000 messages: Down", huge.down);
    report("overview, 100 messages: End", small.end);
    report("overview, 1,000,000 messages: End", huge.end);
    std::printf("%-44s %8.2f / %.2f us CPU\n", "idle step, 100 / 1,000,000 messages", small.idle,
                huge.idle);
    std::printf("1,000,000/100 ratio: Down %.2f, End %.2f\n",
                huge.down.microseconds / small.down.microseconds,
                huge.end.microseconds / small.end.microseconds);
    // The same mailbox newest first: no message has a date, so the file's order reversed.
    const OverviewFigures reordered = measureOverview(hugePath, MessageOrder::newestFirst);
    report("overview, 1,000,000 newest first: Down", reordered.down);
    report("overview, 1,000,000 newest first: End", reordered.end);
    std::printf("newest first/classic ratio: Down %.2f, End %.2f\n",
                reordered.down.microseconds / huge.down.microseconds,
                reordered.end.microseconds / huge.end.microseconds);
    // The same two windows on a real terminal: F6 brings the overview to the front.
    const double downBytes = terminalBytesPerKey(hugePath, TPoint{80, 25}, "xterm-256color",
                                                 {"\x1b[17~"}, "\x1b[B", 100);
    const double pageBytes =
        terminalBytesPerKey(longPath, TPoint{80, 25}, "xterm-256color", {}, "\x1b[6~", 100);
    std::printf("bytes sent to the terminal per key (80x25, xterm-256color): overview of "
                "1,000,000 Down %.0f, message window PgDn %.0f\n",
                downBytes, pageBytes);
    const DecodedFigures decoded = measureDecoded(mimePath);
    std::printf("MIME messages: 50 MiB of base64 attachments, 100,000 quoted-printable lines\n");
    reportShow("show the message with 50 MiB of attachments", decoded.showAttachments);
    std::printf("%-44s %8.2f MB beyond its text of %lld bytes (peak growth %.2f MB)\n",
                "memory held while it is shown", decoded.heldBeyondText / 1048576.0,
                decoded.textBytes, decoded.peakGrowth / 1048576.0);
    reportShow("show the 100,000 quoted-printable lines", decoded.showQuotedPrintable);
    report("decoded 100,000 lines: Down", decoded.decodedDown);
    report("decoded 100,000 lines: PgDn", decoded.decodedPageDown);
    report("own 100,000 lines: Down", decoded.plainDown);
    report("own 100,000 lines: PgDn", decoded.plainPageDown);
    std::printf("decoded/own ratio: Down %.2f, PgDn %.2f\n",
                decoded.decodedDown.microseconds / decoded.plainDown.microseconds,
                decoded.decodedPageDown.microseconds / decoded.plainPageDown.microseconds);
    std::filesystem::remove_all(dir, error);
    return 0;
}
