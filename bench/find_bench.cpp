// Times Find as the program runs it (MailboxSearch with its workers): the bodies of a large
// mailbox against one read of the file with a line count, the header values of 1,000,000 small
// messages, and the bodies of a mailbox of MIME messages against its line count. Usage:
// find-bench MAILBOX; the small and the MIME mailboxes are generated beside it and removed.

#include "bench/bench_files.h"
#include "mailbox/messages_collection.h"
#include "mime/encoded_words.h"
#include "search/mailbox_search.h"
#include "tools/mailbox_generator.h"
#include "tv/cell_text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of `runs` Finds of text from message 0, to their answer; found tells whether there
// was one.
double bestFind(const TMessagesCollection& mailbox, const FindRequest& request, int runs,
                bool& found) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        MailboxSearch search(mailbox, request, cellWidth);
        if (!search.start(0, std::nullopt)) {
            while (!search.waitFor(20)) {
            }
        }
        best = std::min(best, secondsSince(start));
        found = search.result().has_value();
    }
    return best;
}

FindRequest request(const char* text, bool headers, bool body) {
    FindRequest r;
    r.text = text;
    r.sendersAndFrom = headers;
    r.subject = headers;
    r.body = body;
    return r;
}

// Bodies against the line count of the same file; the ratio.
double bodyFigures(const char* label, const std::string& path) {
    readAndCountLines(path.c_str()); // into the page cache
    TMessagesCollection mailbox(path, TMessagesCollection::memoryNeverLow, &EncodedWords::decode);
    long long lines = 0;
    const double limit = bestLineCountSeconds(path.c_str(), 3, lines);
    bool found = true;
    // A text that no body holds: every message is looked at.
    const double body = bestFind(mailbox, request("wrenquill-nowhere", false, true), 3, found);
    bool foundCase = true;
    FindRequest exact = request("Wrenquill-Nowhere", false, true);
    exact.caseSensitive = true;
    const double bodyCase = bestFind(mailbox, exact, 3, foundCase);
    struct stat info {};
    ::stat(path.c_str(), &info);
    const double megabytes = static_cast<double>(info.st_size) / (1 << 20);
    std::printf("%s: %d messages, %.0f MiB\n", label, mailbox.messageCount(), megabytes);
    std::printf("  read + memchr line count: %.3f s (%.0f MiB/s)\n", limit, megabytes / limit);
    std::printf("  body search, no letter case: %.3f s (%.0f MiB/s)%s, with case: %.3f s%s\n", body,
                megabytes / body, found ? " (found?)" : "", bodyCase, foundCase ? " (found?)" : "");
    std::printf("  body search / line count: %.2f\n", body / limit);
    return body / limit;
}

// Each order chosen as Order chooses it, the best of three, and back to the classic one.
void reorderFigures(TMessagesCollection& mailbox) {
    struct Named {
        MessageOrder order;
        const char* name;
    };
    const Named orders[] = {{MessageOrder::newestFirst, "newest first"},
                            {MessageOrder::oldestFirst, "oldest first"},
                            {MessageOrder::subjectThenDate, "subject, date"},
                            {MessageOrder::authorThenDate, "author, date"},
                            {MessageOrder::fileOrder, "as in the file"},
                            {MessageOrder::classic, "classic"}};
    double slowest = 0;
    std::printf("re-order of %d messages:", mailbox.messageCount());
    for (const Named& n : orders) {
        double best = 1e30;
        for (int run = 0; run < 3; ++run) {
            mailbox.reorder(run % 2 == 0 ? MessageOrder::fileOrder : MessageOrder::classic, 0);
            const Clock::time_point start = Clock::now();
            mailbox.reorder(n.order, mailbox.messageCount() / 2);
            best = std::min(best, secondsSince(start));
        }
        slowest = std::max(slowest, best);
        std::printf(" %s %.0f ms,", n.name, best * 1e3);
    }
    std::printf(" slowest %.0f ms\n", slowest * 1e3);
}

void headerFigures(const std::string& directory) {
    const std::string path = directory + "/find-bench-small.ELM";
    MailboxGeneratorOptions options;
    options.seed = 3;
    options.messages = 1000000;
    options.minBodyLines = 1;
    options.maxBodyLines = 5;
    if (!writeGenerated(path, options)) {
        std::fprintf(stderr, "find-bench: cannot write %s\n", path.c_str());
        ::unlink(path.c_str());
        return;
    }
    {
        TMessagesCollection mailbox(path, TMessagesCollection::memoryNeverLow,
                                    &EncodedWords::decode);
        bool found = true;
        const double ascii = bestFind(mailbox, request("wrenquill-nowhere", true, false), 5, found);
        bool foundWide = true;
        const double wide = bestFind(mailbox, request("Grüße aus Köln", true, false), 5, foundWide);
        std::printf("header values of %d small messages: ASCII text %.1f ms%s, non-ASCII text "
                    "%.1f ms%s\n",
                    mailbox.messageCount(), ascii * 1e3, found ? " (found?)" : "", wide * 1e3,
                    foundWide ? " (found?)" : "");
        reorderFigures(mailbox);
    }
    ::unlink(path.c_str());
}

void mimeFigures(const std::string& directory) {
    const std::string path = directory + "/find-bench-mime.ELM";
    MailboxGeneratorOptions options;
    options.seed = 5;
    options.messages = 100000;
    options.minBodyLines = 5;
    options.maxBodyLines = 40;
    options.mimePer10000 = 10000;
    options.base64Text = true;
    if (writeGenerated(path, options)) {
        bodyFigures("MIME mailbox", path);
    } else {
        std::fprintf(stderr, "find-bench: cannot write %s\n", path.c_str());
    }
    ::unlink(path.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: find-bench MAILBOX\n", stderr);
        return 2;
    }
    std::string directory = argv[1];
    const std::size_t slash = directory.rfind('/');
    directory = slash == std::string::npos ? "." : directory.substr(0, slash);
    headerFigures(directory);
    mimeFigures(directory);
    const double ratio = bodyFigures("mailbox", argv[1]);
    std::printf("body search / line count ratio: %.2f\n", ratio);
    return 0;
}
