// Times opening a large mailbox (scan and order) against the limit of a sequential scan of
// the same file from the page cache (read in 128 KiB chunks and count lines with memchr),
// and reports the memory kept per message and the time of one block load in the middle of a
// 100,000-line message, then opens small messages that it generates beside the mailbox (and
// removes) against their own line counts: 1,000,000 with varied senders, with senders that
// begin alike and with one sender for all, 3,000,000 with varied senders, and 1,000,000 of which
// 30% have subjects of encoded words, with and without decoding them. Every opening decodes
// encoded words as the program does, and is timed as the best of three in this process and as
// the best of three fresh processes (open-bench beside this program), which is what a user
// sees. The mailbox is opened both without and with a progress that reads the clock at each
// report, as the program's does. The last line is "open/limit ratio: R" of the mailbox, in a
// fresh process.
//   scan-bench MAILBOX

#include "bench/bench_files.h"
#include "bench/process_memory.h"
#include "mailbox/messages_collection.h"
#include "mailbox/scan_progress.h"
#include "mime/encoded_words.h"
#include "tools/mailbox_generator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The program's decoder of encoded words.
constexpr HeaderDecoder decoder = &EncodedWords::decode;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The header texts in the arena: each as shown, and the file's value beside a decoded one.
long long textBytes(const MessageInfo& m) {
    long long bytes = 0;
    for (std::size_t i = 0; i < headerTextCount; ++i) {
        const auto which = static_cast<HeaderText>(i);
        if (std::optional<std::string_view> text = m.shownText(which)) {
            bytes += static_cast<long long>(text->size());
        }
        if (m.decoded(which)) {
            bytes += static_cast<long long>(sizeof(std::uint16_t) + m.text(which)->size());
        }
    }
    return bytes;
}

struct MemoryFigures {
    long long retained = 0;
    long long peak = 0;
    long long records = 0;
    long long texts = 0;
    long long positions = 0; // the rest of the arena: block positions and room left in chunks
};

MemoryFigures measureMemory(const char* path, std::int32_t& count) {
    MemoryFigures figures;
    long long peakBefore = ProcessMemory::peakBase();
    long long heapBefore = ProcessMemory::heapInUse();
    auto messages =
        std::make_unique<TMessagesCollection>(path, TMessagesCollection::memoryNeverLow, decoder);
    // The large blocks of records and texts lie outside the heap.
    figures.retained = ProcessMemory::heapInUse() - heapBefore +
                       static_cast<long long>(messages->messages().mappedBytes());
    figures.peak = ProcessMemory::peakResidentBytes() - peakBefore;
    count = messages->messageCount();
    for (std::int32_t i = 0; i < count; ++i) {
        figures.texts += textBytes(messages->messageAt(i));
    }
    figures.records = static_cast<long long>(messages->messages().recordBytes());
    figures.positions = static_cast<long long>(messages->messages().arenaBytes()) - figures.texts;
    return figures;
}

// What the program's progress does at a report while no box is due: it reads the clock.
class ClockReadingProgress : public ScanProgress {
public:
    void scanned(std::int64_t, std::int64_t) override {
        last = Clock::now();
        ++reports;
    }
    Clock::time_point last;
    long reports = 0;
};

double bestOpenSeconds(const char* path, int runs, std::int32_t& count,
                       ScanProgress* progress = nullptr, HeaderDecoder decoding = decoder) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        Clock::time_point start = Clock::now();
        TMessagesCollection messages(path, TMessagesCollection::memoryNeverLow, decoding,
                                     TMessagesCollection::automaticWorkers, progress);
        double seconds = secondsSince(start);
        count = messages.messageCount();
        best = seconds < best ? seconds : best;
    }
    return best;
}

// open-bench, which lies beside this program.
std::string openBenchPath() {
    std::vector<char> self(4096);
    ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    std::string path = length > 0 ? std::string(self.data(), static_cast<std::size_t>(length))
                                  : std::string("scan-bench");
    std::size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/open-bench";
}

// The best of runs openings of the file, each by a fresh open-bench; -1 when it cannot run.
double bestFreshOpenSeconds(const char* path, int runs) {
    std::string program = openBenchPath();
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char* arguments[] = {program.data(), const_cast<char*>(path), nullptr};
        Clock::time_point start = Clock::now();
        pid_t child = 0;
        int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (failed != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "scan-bench: %s did not run\n", program.c_str());
            return -1;
        }
        double seconds = secondsSince(start);
        best = best < 0 || seconds < best ? seconds : best;
    }
    return best;
}

// Microseconds of one load of lines 50000-50019; -1 when the message does not read whole.
double timeBlockLoads(const std::string& path) {
    TMessagesCollection messages(path, TMessagesCollection::memoryNeverLow, decoder);
    if (messages.messageCount() != 1 || messages.messageAt(0).bodyLineCount() != 100000) {
        return -1;
    }
    MessageInfo& m = messages.messageAt(0);
    constexpr int rounds = 2000;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        m.releaseBodyLines();
        messages.loadBodyLines(0, 50000, 50019);
    }
    double seconds = secondsSince(start);
    bool whole = m.loadedBodyLines() != nullptr && m.loadedBodyLines()->size() == 50;
    return whole ? seconds / rounds * 1e6 : -1;
}

// One load of a block in the middle of a 100,000-line message, from a released state. The
// message is removed again whatever happens.
double blockLoadMicroseconds(const std::string& path) {
    MailboxGeneratorOptions options;
    options.seed = 11;
    options.messages = 1;
    options.minBodyLines = options.maxBodyLines = 100000;
    options.longLinesPer10000 = 0;
    double microseconds = writeGenerated(path, options) ? timeBlockLoads(path) : -1;
    ::unlink(path.c_str());
    return microseconds;
}

// A mailbox of small messages, as make-mailbox --seed 3 --messages N --min-body-lines 1
// --max-body-lines 5 [--senders alike|one] [--encoded-subjects-per-10000 E] writes it: the
// cost per message, with little text to read.
bool writeSmallMessages(const std::string& path, long messages,
                        GeneratedSenders senders = GeneratedSenders::varied,
                        int encodedPer10000 = 0) {
    MailboxGeneratorOptions options;
    options.seed = 3;
    options.messages = messages;
    options.minBodyLines = 1;
    options.maxBodyLines = 5;
    options.senders = senders;
    options.encodedSubjectsPer10000 = encodedPer10000;
    return writeGenerated(path, options);
}

const char* nameOf(GeneratedSenders senders) {
    switch (senders) {
    case GeneratedSenders::alike:
        return "senders that begin alike";
    case GeneratedSenders::one:
        return "one sender for all";
    case GeneratedSenders::varied:
        break;
    }
    return "varied senders";
}

struct SmallFigures {
    long messages = 0;
    double limit = 0;
    double open = 0;
    double fresh = 0;
};

// Opens a generated mailbox of small messages in directory, prints its figures beside its own
// line count, and removes it again.
SmallFigures measureSmallMessages(const std::string& directory, long messages,
                                  GeneratedSenders senders) {
    SmallFigures figures;
    figures.messages = messages;
    std::string path = directory + "/small-" + std::to_string(messages) + ".ELM";
    if (!writeSmallMessages(path, messages, senders)) {
        std::fprintf(stderr, "scan-bench: cannot write %s\n", path.c_str());
        ::unlink(path.c_str());
        return figures;
    }
    long long lines = 0;
    readAndCountLines(path.c_str());
    std::int32_t count = 0;
    MemoryFigures memory = measureMemory(path.c_str(), count);
    figures.limit = bestLineCountSeconds(path.c_str(), 3, lines);
    figures.open = bestOpenSeconds(path.c_str(), 3, count);
    figures.fresh = bestFreshOpenSeconds(path.c_str(), 3);
    ::unlink(path.c_str());
    double per = count > 0 ? static_cast<double>(count) : 1;
    std::printf("%ld small messages (1 to 5 body lines, %s): %d messages, %lld lines\n", messages,
                nameOf(senders), count, lines);
    std::printf("  read + memchr line count: %.3f s, open: %.3f s, in a fresh process: %.3f s, "
                "open/limit ratio: %.2f (fresh %.2f)\n",
                figures.limit, figures.open, figures.fresh, figures.open / figures.limit,
                figures.fresh / figures.limit);
    std::printf("  kept per message: %.0f bytes, peak per message: %.0f bytes\n",
                static_cast<double>(memory.retained) / per, static_cast<double>(memory.peak) / per);
    return figures;
}

// The CPU time of decoding each encoded value of the mailbox once, on one thread: what the
// scan's workers spend on one, in nanoseconds.
double decodingNanoseconds(const TMessagesCollection& messages, long& values) {
    std::vector<std::string_view> encoded;
    for (std::int32_t i = 0; i < messages.messageCount(); ++i) {
        const MessageInfo& m = messages.messageAt(i);
        for (HeaderText which : {HeaderText::sender, HeaderText::from, HeaderText::subject}) {
            if (m.decoded(which)) {
                encoded.push_back(*m.text(which));
            }
        }
    }
    values = static_cast<long>(encoded.size());
    std::string decoded;
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        Clock::time_point start = Clock::now();
        for (std::string_view value : encoded) {
            decoder(value, decoded);
        }
        double seconds = secondsSince(start);
        best = seconds < best ? seconds : best;
    }
    return encoded.empty() ? 0 : best / static_cast<double>(encoded.size()) * 1e9;
}

// 1,000,000 small messages, 30% of them with a subject of encoded words: the opening with the
// program's decoding beside one without it, and what one decoded value costs.
void measureEncodedSubjects(const std::string& directory) {
    constexpr long messages = 1000000;
    std::string path = directory + "/encoded-" + std::to_string(messages) + ".ELM";
    if (!writeSmallMessages(path, messages, GeneratedSenders::varied, 3000)) {
        std::fprintf(stderr, "scan-bench: cannot write %s\n", path.c_str());
        ::unlink(path.c_str());
        return;
    }
    long long lines = 0;
    readAndCountLines(path.c_str());
    std::int32_t count = 0;
    MemoryFigures memory = measureMemory(path.c_str(), count);
    double limit = bestLineCountSeconds(path.c_str(), 3, lines);
    double open = bestOpenSeconds(path.c_str(), 3, count);
    double plain = bestOpenSeconds(path.c_str(), 3, count, nullptr, nullptr);
    long values = 0;
    double perValue = 0;
    {
        TMessagesCollection opened(path, TMessagesCollection::memoryNeverLow, decoder);
        perValue = decodingNanoseconds(opened, values);
    }
    ::unlink(path.c_str());
    double per = count > 0 ? static_cast<double>(count) : 1;
    std::printf("%ld small messages, 30%% with encoded subjects: %d messages, %lld lines, "
                "%ld encoded values\n",
                messages, count, lines, values);
    std::printf("  read + memchr line count: %.3f s, open: %.3f s, open/limit ratio: %.2f\n", limit,
                open, open / limit);
    std::printf("  open without decoding: %.3f s, with/without ratio: %.3f, %.0f ns of the "
                "opening per encoded value\n",
                plain, open / plain,
                values > 0 ? (open - plain) / static_cast<double>(values) * 1e9 : 0);
    std::printf("  decoding one encoded value: %.0f ns of CPU (one thread)\n", perValue);
    std::printf("  kept per message: %.0f bytes, peak per message: %.0f bytes\n",
                static_cast<double>(memory.retained) / per, static_cast<double>(memory.peak) / per);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: scan-bench MAILBOX\n", stderr);
        return 2;
    }
    const char* path = argv[1];
    struct stat info {};
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fprintf(stderr, "scan-bench: %s is not a regular file\n", path);
        return 1;
    }
    double megabytes = static_cast<double>(info.st_size) / (1 << 20);
    std::printf("file: %s, %.1f MiB\n", path, megabytes);

    long long lines = 0;
    readAndCountLines(path); // into the page cache
    std::int32_t count = 0;
    MemoryFigures memory = measureMemory(path, count);
    double limit = bestLineCountSeconds(path, 3, lines);
    double open = bestOpenSeconds(path, 3, count);
    double fresh = bestFreshOpenSeconds(path, 3);
    ClockReadingProgress progress;
    double openWithProgress = bestOpenSeconds(path, 3, count, &progress);
    double limitAgain = bestLineCountSeconds(path, 2, lines);
    limit = limitAgain < limit ? limitAgain : limit;

    std::printf("messages: %d, lines: %lld\n", count, lines);
    std::printf("read + memchr line count: %.3f s (%.0f MiB/s)\n", limit, megabytes / limit);
    std::printf("open (scan + order): %.3f s (%.0f MiB/s), in a fresh process: %.3f s\n", open,
                megabytes / open, fresh);
    std::printf("open with a progress: %.3f s (%.0f MiB/s), %ld reports per open, "
                "with/without ratio: %.3f\n",
                openWithProgress, megabytes / openWithProgress, progress.reports / 3,
                openWithProgress / open);
    if (count > 0) {
        double per = static_cast<double>(count);
        std::printf("peak memory per message: %.0f bytes (resident growth while opening), "
                    "%.0f without the header texts\n",
                    static_cast<double>(memory.peak) / per,
                    static_cast<double>(memory.peak - memory.texts) / per);
        std::printf(
            "kept per message: %.0f bytes = %.0f records + %.0f header texts + %.0f "
            "block positions and arena room + %.0f other\n",
            static_cast<double>(memory.retained) / per, static_cast<double>(memory.records) / per,
            static_cast<double>(memory.texts) / per, static_cast<double>(memory.positions) / per,
            static_cast<double>(memory.retained - memory.records - memory.texts -
                                memory.positions) /
                per);
    }
    // The 100,000-line message goes beside the mailbox, which lies outside the repository.
    std::string directory = path;
    std::size_t slash = directory.rfind('/');
    directory = slash == std::string::npos ? "." : directory.substr(0, slash);
    std::string loadPath = directory + "/scan-bench-" + std::to_string(::getpid()) + ".ELM";
    double load = blockLoadMicroseconds(loadPath);
    std::printf("loadBodyLines of lines 50000-50019 of a 100,000-line message: %.1f us\n", load);

    // The small mailboxes go into a directory of their own beside the mailbox.
    std::string pattern = directory + "/scan-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "scan-bench: cannot make a directory beside %s\n", path);
    } else {
        SmallFigures million = measureSmallMessages(pattern, 1000000, GeneratedSenders::varied);
        SmallFigures alike = measureSmallMessages(pattern, 1000000, GeneratedSenders::alike);
        SmallFigures one = measureSmallMessages(pattern, 1000000, GeneratedSenders::one);
        SmallFigures three = measureSmallMessages(pattern, 3000000, GeneratedSenders::varied);
        if (million.fresh > 0) {
            std::printf("fresh open with alike senders / with varied ones: %.2f, with one "
                        "sender / with varied ones: %.2f\n",
                        alike.fresh / million.fresh, one.fresh / million.fresh);
        }
        if (million.open > 0 && three.open > 0) {
            std::printf("open of 3,000,000 / open of 1,000,000: %.2f (fresh %.2f)\n",
                        three.open / million.open, three.fresh / million.fresh);
        }
        measureEncodedSubjects(pattern);
        ::rmdir(pattern.c_str());
    }
    std::printf("open/limit ratio: %.2f\n", (fresh > 0 ? fresh : open) / limit);
    return 0;
}
