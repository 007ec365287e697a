#pragma once

#include "tests/support/temp_dir.h"
#include "tools/mailbox_import.h"
#include "tools/mbox_reader.h"

#include <string>
#include <vector>

struct ImportRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs an import in this process, with paths relative to dir.
ImportRun runImport(const TempDir& dir, const std::vector<std::string>& inputs,
                    const std::string& output, bool mboxrd = false, bool append = false,
                    std::size_t readWindow = MboxReader::defaultCapacity);
// Runs an import in this process with the options as they are.
ImportRun runImport(const ImportOptions& options);

// A line of n characters: the letters a to z over and over.
std::string letters(std::size_t n);
