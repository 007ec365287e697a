#include "bench/terminal_bytes.h"

#include "app/my_app.h"
#include "app/open_mailbox.h"
#include "mailbox/messages_collection.h"
#include "mime/encoded_words.h"
#include "tests/support/platform_pty_child.h"
#include "tv/platform/curses_platform.h"

#include <memory>
#include <unistd.h>

namespace {

// The program on the terminal: its two windows on the mailbox, until Alt-X.
int runProgram(const std::string& mailbox) {
    // The child's guard against a hanging test is too short for a loaded machine's benchmark.
    alarm(120);
    auto app = std::make_unique<TMyApp>(makeCursesPlatform());
    auto messages = std::make_shared<TMessagesCollection>(
        mailbox, TMessagesCollection::memoryNeverLow, &EncodedWords::decode);
    showMailbox(*app, messages);
    app->run();
    return 0;
}

} // namespace

double terminalBytesPerKey(const std::string& mailbox, TPoint size, const char* term,
                           const std::vector<std::string>& setup, const std::string& key,
                           int count) {
    pty_test::PtyChild program(term, size, [&mailbox] { return runProgram(mailbox); });
    if (!program.started() || count <= 0) {
        return -1;
    }
    // The opening and the first screen, then each key once the program has answered it.
    program.readUntilQuiet(1000);
    for (const std::string& step : setup) {
        program.send(step);
        program.readUntilQuiet(100);
    }
    program.takeOutput();
    for (int i = 0; i < count; ++i) {
        program.send(key);
        program.readUntilQuiet(40);
    }
    const auto bytes = static_cast<double>(program.takeOutput().size());
    program.send("\x1bx"); // Alt-X
    return program.exitCode() == 0 ? bytes / count : -1;
}
