// wrenquill-import [--mboxrd] [--append] INPUT... OUTPUT: copies the messages of mbox files,
// single-message files (.eml), Maildirs and folders of .eml files into one mailbox that
// Wrenquill reads.

#include "tools/escaped_text.h"
#include "tools/mailbox_import.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr char usageText[] =
    "usage: wrenquill-import [--mboxrd] [--append] INPUT... OUTPUT\n"
    "Copies the messages of every INPUT into the mailbox OUTPUT, which Wrenquill opens.\n"
    "An INPUT is an mbox file, a single message (NAME.eml), a Maildir (its cur/ and new/)\n"
    "or a folder of .eml files. OUTPUT is created; it must not exist yet.\n"
    "  --mboxrd  the mbox files quote every \">...>From \" line, not only \"From \" lines\n"
    "  --append  add to OUTPUT (created when missing) instead\n"
    "Exit status: 0 all messages written, 1 some skipped, 2 none written.\n";

// A wrong command line ends with the same status as a run that wrote no message.
int usage() {
    std::cerr << usageText;
    return MailboxImport::noneWritten;
}

} // namespace

int main(int argc, char** argv) {
    ImportOptions options;
    std::vector<std::string> names;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // A lone "-" and an empty argument count as names. After "--" everything does, so a file
        // called "--append" can still be given.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            names.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--mboxrd") {
            options.mboxrd = true;
        } else if (argument == "--append") {
            options.append = true;
        } else if (argument == "--help") {
            // Help goes to standard output and ends the program at once, whatever names or options
            // came before it.
            std::cout << usageText;
            return 0;
        } else {
            // The argument is echoed in escaped form, since it may hold control characters that
            // the terminal would act on.
            std::cerr << "wrenquill-import: unknown option " << escapedForTerminal(argument)
                      << '\n';
            return usage();
        }
    }
    // One input and the output are the least that makes sense; a single name could not be told to
    // be either.
    if (names.size() < 2)
        return usage();
    // The last name is the output and the rest are inputs in the order given: "a b out" reads a
    // and b into out. Options may stand between names, as they never enter the list.
    options.output = names.back();
    names.pop_back();
    options.inputs = std::move(names);
    MailboxImport import(std::move(options), std::cout, std::cerr);
    return import.run();
}
