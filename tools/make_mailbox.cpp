// Writes a generated test mailbox: make-mailbox --seed N --messages N --max-body-lines N
// [--min-body-lines N] [--attachments-per-10000 N] [--attachment-lines MIN MAX]
// [--long-lines-per-10000 N] [--encoded-subjects-per-10000 N]
// [--senders varied|alike|one] [--lf] [--file-bytes]
// [--sender-always] [--mime-per-10000 N] [--base64-text] [--totals] FILE
// With --totals it prints what it made: messages, body lines (as the reader counts them), bytes.
// --sender-always, --mime-per-10000 and --base64-text (the text part beside a MIME attachment
// in base64 too) are off unless given, so that the mailboxes made without them stay byte for
// byte what they were.

#include "tools/mailbox_generator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Returns the exit status for a bad command line, so that main can return the call itself; a file
// that cannot be opened or written gives 1 instead.
int usage() {
    std::fputs("usage: make-mailbox [--seed N] [--messages N] [--min-body-lines N]\n"
               "                    [--max-body-lines N] [--attachments-per-10000 N]\n"
               "                    [--attachment-lines MIN MAX] [--long-lines-per-10000 N]\n"
               "                    [--encoded-subjects-per-10000 N]\n"
               "                    [--senders varied|alike|one] [--lf] [--file-bytes]\n"
               "                    [--sender-always] [--mime-per-10000 N] [--base64-text]\n"
               "                    [--totals] FILE\n",
               stderr);
    return 2;
}

// The whole text must be one decimal number, zero or more: strtoll leaves end at the first
// character it did not take, so "12x" fails at the 'x', and "-5" fails the sign test. A null text,
// from an option that stands last, is refused before strtoll would read it. The value may be
// overwritten even when the result is false.
bool number(const char* text, long long& value) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return *end == '\0' && value >= 0;
}

// The match is exact, case included; with any other name, or none, senders keeps its earlier
// value.
bool sendersNamed(const char* name, GeneratedSenders& senders) {
    if (name == nullptr) {
        return false;
    }
    std::string text = name;
    if (text == "varied") {
        senders = GeneratedSenders::varied;
    } else if (text == "alike") {
        senders = GeneratedSenders::alike;
    } else if (text == "one") {
        senders = GeneratedSenders::one;
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    MailboxGeneratorOptions options;
    const char* path = nullptr;
    bool totalsWanted = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Null when the option is the last argument; number() and sendersNamed() both refuse that,
        // which leads to the usage text.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long n = 0;
        // The options without a value must be tested before the general "--" branch below, which
        // would demand a number after them.
        if (arg == "--lf") {
            options.crlf = false;
        } else if (arg == "--file-bytes") {
            options.fileBytes = true;
        } else if (arg == "--sender-always") {
            options.senderAlways = true;
        } else if (arg == "--base64-text") {
            options.base64Text = true;
        } else if (arg == "--totals") {
            totalsWanted = true;
        } else if (arg == "--attachment-lines") {
            long long high = 0;
            // The bound is tested before argv[i + 2] is looked at. With the option at 3, its
            // values are at 4 and 5, and the loop goes on at 6.
            if (!number(value, n) || i + 2 >= argc || !number(argv[i + 2], high)) {
                return usage();
            }
            options.attachmentMinLines = static_cast<long>(n);
            options.attachmentMaxLines = static_cast<long>(high);
            i += 2;
        } else if (arg == "--senders") {
            if (!sendersNamed(value, options.senders)) {
                return usage();
            }
            ++i;
        } else if (arg.rfind("--", 0) == 0 && arg != "--") {
            if (!number(value, n)) {
                return usage();
            }
            ++i;
            if (arg == "--seed") {
                options.seed = static_cast<std::uint64_t>(n);
            } else if (arg == "--messages") {
                options.messages = static_cast<long>(n);
            } else if (arg == "--min-body-lines") {
                options.minBodyLines = static_cast<long>(n);
            } else if (arg == "--max-body-lines") {
                options.maxBodyLines = static_cast<long>(n);
            } else if (arg == "--attachments-per-10000") {
                options.attachmentsPer10000 = static_cast<int>(n);
            } else if (arg == "--long-lines-per-10000") {
                options.longLinesPer10000 = static_cast<int>(n);
            } else if (arg == "--mime-per-10000") {
                options.mimePer10000 = static_cast<int>(n);
            } else if (arg == "--encoded-subjects-per-10000") {
                options.encodedSubjectsPer10000 = static_cast<int>(n);
            } else {
                return usage();
            }
        } else if (path == nullptr) {
            path = argv[i];
        } else {
            return usage();
        }
    }
    if (path == nullptr) {
        return usage();
    }
    // The minimum wins: 50 with a maximum of 10 makes both 50, so a large minimum can be given
    // alone.
    if (options.minBodyLines > options.maxBodyLines) {
        options.maxBodyLines = options.minBodyLines;
    }
    // Opening empties an existing file, so it waits until the whole command line has been
    // accepted. Binary mode keeps the line ends as generated.
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::perror(path);
        return 1;
    }
    MailboxGeneratorTotals totals;
    bool ok = MailboxGenerator::write(options, out, &totals);
    // fclose stands first so that it runs even after a failed write; it also flushes the last
    // buffered bytes, so its own failure counts.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::perror(path);
        return 1;
    }
    if (totalsWanted) {
        std::printf("%ld messages, %lld body lines, %lld bytes\n", totals.messages,
                    totals.bodyPieces, totals.bytes);
    }
    return 0;
}
