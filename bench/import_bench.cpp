// Times wrenquill-import on a generated mbox of about 1 GiB and 10,000 messages against
// `cp --reflink=never` of the same file, and checks that every imported message opens in the
// reader with all its body lines. The files live in a temporary folder outside the
// repository (under $TMPDIR, or the folder given) and are removed afterwards. It prints the
// best, median and worst of the rounds, then "import worst/cp median: R" (the aim is R <= 2:
// no round is slow) and last "import/cp ratio: R" of the best rounds (the aim is R < 2).
//   import-bench [FOLDER]

#include "mailbox/messages_collection.h"
#include "tools/mailbox_generator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr long messageCount = 10000;
constexpr int rounds = 6;

// Runs a program with its output thrown away; its exit status, or -1.
int run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Seconds of one run, or a negative number when it failed. Both outputs are removed first,
// so that each run starts with the same page cache: the input alone.
double timed(const std::vector<std::string>& arguments, const std::string& copy,
             const std::string& output) {
    ::unlink(copy.c_str());
    ::unlink(output.c_str());
    ::sync();
    const Clock::time_point start = Clock::now();
    const int status = run(arguments);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return status == 0 ? seconds : -1;
}

struct Rounds {
    double best;
    double median;
    double worst;
};

Rounds summary(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    const std::size_t middle = seconds.size() / 2;
    const double median =
        seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
    return {seconds.front(), median, seconds.back()};
}

void printRounds(const char* name, const Rounds& rounds) {
    std::printf("%s: best %.3f s, median %.3f s, worst %.3f s\n", name, rounds.best, rounds.median,
                rounds.worst);
}

// An mbox from the generator's messages: an envelope line where a message has none, and the
// empty line before the next one. The generator's bodies have no line that begins with
// "From ", so nothing needs quoting.
bool writeMbox(const std::string& path, MailboxGeneratorTotals& totals) {
    MailboxGeneratorOptions options;
    options.seed = 13;
    options.messages = messageCount;
    options.minBodyLines = 1215;
    options.maxBodyLines = 2345;
    // In an mbox that line would belong to the body.
    options.emptyLineAfterSome = false;
    options.attachmentsPer10000 = 100;
    options.attachmentMinLines = 1000;
    options.attachmentMaxLines = 5000;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    MailboxGenerator generator(options);
    std::string message;
    std::string chunk;
    bool ok = true;
    while (generator.nextMessage(message)) {
        if (message.rfind("From ", 0) != 0)
            chunk += "From sender@example.org Mon Jan  1 00:00:00 2024\n";
        chunk += message;
        chunk += '\n';
        message.clear();
        if (chunk.size() >= (8u << 20)) {
            ok = ok && std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size();
            chunk.clear();
        }
    }
    ok = ok && std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size();
    totals = generator.totals();
    return std::fclose(out) == 0 && ok;
}

// Every message opens and all its body lines load; gives the body lines found.
long long readBack(const std::string& path, std::int32_t& messages) {
    TMessagesCollection collection(path, TMessagesCollection::memoryNeverLow, nullptr);
    messages = collection.messageCount();
    long long lines = 0;
    for (std::int32_t i = 0; i < messages; ++i) {
        MessageInfo& info = collection.messageAt(i);
        for (std::int32_t first = 0; first < info.bodyLineCount();
             first += MessageInfo::blockLines) {
            collection.loadBodyLines(i, first, first + MessageInfo::blockLines - 1);
            if (!info.loadedBodyLines())
                return -1;
        }
        lines += info.bodyLineCount();
        info.releaseBodyLines();
    }
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    const char* base = argc > 1 ? argv[1] : std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/wq-import-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("import-bench: mkdtemp");
        return 1;
    }
    const std::string folder = pattern;
    const std::string mbox = folder + "/in.mbox";
    const std::string copyFile = folder + "/copy.mbox";
    const std::string output = folder + "/out.ELM";

    int status = 1;
    MailboxGeneratorTotals totals;
    if (writeMbox(mbox, totals)) {
        struct stat info {};
        ::stat(mbox.c_str(), &info);
        std::printf("mbox: %ld messages, %.1f MiB\n", totals.messages,
                    static_cast<double>(info.st_size) / (1 << 20));
        std::vector<double> copies;
        std::vector<double> imports;
        bool failed = false;
        // Rounds from the page cache, the two in turn, each round in the other order: pages
        // that a machine hands out for the first time, or again after giving them back to
        // its host, can cost more, and it should not matter which program gets them. The
        // best, the median and the worst of each are printed.
        for (int round = 0; round < rounds && !failed; ++round) {
            const auto copy = [&] {
                return timed({"cp", "--reflink=never", mbox, copyFile}, copyFile, output);
            };
            const auto import = [&] {
                return timed({WQ_IMPORT_PROGRAM, mbox, output}, copyFile, output);
            };
            double copied = 0;
            double imported = 0;
            if (round % 2 == 0) {
                copied = copy();
                imported = import();
            } else {
                imported = import();
                copied = copy();
            }
            failed = copied < 0 || imported < 0;
            std::printf("round %d: cp %.3f s, import %.3f s\n", round + 1, copied, imported);
            copies.push_back(copied);
            imports.push_back(imported);
        }
        // Once more, for the reader: a round that ended with cp removed the output.
        failed = failed || timed({WQ_IMPORT_PROGRAM, mbox, output}, copyFile, output) < 0;
        std::int32_t messages = 0;
        const long long lines = failed ? -1 : readBack(output, messages);
        if (failed) {
            std::fprintf(stderr, "import-bench: cp or the import failed\n");
        } else if (messages != totals.messages || lines != totals.bodyPieces) {
            std::fprintf(stderr,
                         "import-bench: the reader found %d messages and %lld body lines, "
                         "not %ld and %lld\n",
                         messages, lines, totals.messages, totals.bodyPieces);
        } else {
            std::printf("read back: %d messages, %lld body lines, every one opens\n", messages,
                        lines);
            const Rounds copy = summary(copies);
            const Rounds import = summary(imports);
            printRounds("cp", copy);
            printRounds("import", import);
            std::printf("import worst/cp median: %.2f\n", import.worst / copy.median);
            std::printf("import/cp ratio: %.2f\n", import.best / copy.best);
            status = 0;
        }
    } else {
        std::perror("import-bench: writing the mbox");
    }
    ::unlink(mbox.c_str());
    ::unlink(copyFile.c_str());
    ::unlink(output.c_str());
    ::rmdir(folder.c_str());
    return status;
}
