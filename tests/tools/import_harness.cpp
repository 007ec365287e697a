/*
 * Runs the importer inside the test process and catches both its streams as strings, so tests can
 * compare them exactly with the status; the form taking names builds paths below the test's folder
 * and passes on to the other.
 */
#include "import_harness.h"

#include <sstream>

ImportRun runImport(const TempDir& dir, const std::vector<std::string>& inputs,
                    const std::string& output, bool mboxrd, bool append, std::size_t readWindow) {
    ImportOptions options;
    for (const std::string& input : inputs)
        options.inputs.push_back(dir.file(input));
    options.output = dir.file(output);
    options.mboxrd = mboxrd;
    options.append = append;
    options.readWindow = readWindow;
    return runImport(options);
}

ImportRun runImport(const ImportOptions& options) {
    std::ostringstream out;
    std::ostringstream err;
    MailboxImport import(options, out, err);
    ImportRun run;
    run.status = import.run();
    run.out = out.str();
    run.err = err.str();
    return run;
}

std::string letters(std::size_t n) {
    std::string text;
    // Starts again after z: 28 characters end in "zab".
    for (std::size_t i = 0; i < n; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}
