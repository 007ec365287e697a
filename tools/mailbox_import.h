#pragma once

#include "tools/mailbox_output.h"
#include "tools/mbox_reader.h"
#include "tools/message_converter.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

struct ImportOptions {
    // The mbox files quote every ">...>From " line, not only "From " ones.
    bool mboxrd = false;
    // Add to the output (created when missing) instead of creating it.
    bool append = false;
    // mbox files, single-message files (".eml"), Maildirs and folders of .eml files.
    std::vector<std::string> inputs;
    std::string output;
    // The bytes read at a time; a message larger than this is read twice. Tests make it
    // small.
    std::size_t readWindow = MboxReader::defaultCapacity;
    // Called between the two reads of such a message; tests change the input there.
    std::function<void()> beforeSecondRead;
};

// One run of wrenquill-import: every message of the inputs, in their order, into one mailbox
// that the program reads. Bad input is reported on err with its file and byte position and
// skipped; the good messages are still written. The count goes to out.
class MailboxImport {
public:
    enum ExitStatus { allWritten = 0, someSkipped = 1, noneWritten = 2 };

    MailboxImport(ImportOptions options, std::ostream& out, std::ostream& err);
    ExitStatus run();

private:
    void importInput(const std::string& path);
    void importMbox(const std::string& path, int fd);
    void importMessageFile(const std::string& path, int fd);
    void importDirectory(const std::string& path);
    // A readable regular file that is not the output, or -1 (reported).
    int openInput(const std::string& path);
    void report(const MessageConverter::Result& result, const std::string& path,
                std::int64_t messageStart);
    void skip(const std::string& problem);
    void skip(const std::string& path, const std::string& what);
    void skip(const std::string& path, std::int64_t position, const std::string& what);

    ImportOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    MailboxOutput output_;
    MessageConverter mboxConverter_;
    MessageConverter fileConverter_;
    long written_ = 0;
    long skipped_ = 0;
};
