// Opens a mailbox in a fresh process and exits, so that the opening can be timed the way a
// user sees it (for example under hyperfine, beside other mail programs): the scan, the
// decoding of encoded words and the order, with a heap that nothing has used before.
//   open-bench FILE [WORKERS]
// WORKERS is the number of threads that help the scan (0: none); by default the program's own
// choice. Prints the number of messages.

#include "mailbox/messages_collection.h"
#include "mime/encoded_words.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: open-bench FILE [WORKERS]\n", stderr);
        return 2;
    }
    unsigned workers = TMessagesCollection::automaticWorkers;
    if (argc == 3) {
        char* end = nullptr;
        errno = 0;
        unsigned long given = std::strtoul(argv[2], &end, 10);
        if (errno != 0 || end == argv[2] || *end != '\0' || given > 1024) {
            std::fprintf(stderr, "open-bench: %s is not a number of workers\n", argv[2]);
            return 2;
        }
        workers = static_cast<unsigned>(given);
    }
    // Encoded words decoded as the program does.
    TMessagesCollection messages(argv[1], TMessagesCollection::memoryNeverLow,
                                 &EncodedWords::decode, workers);
    if (!messages.fileOpen()) {
        std::fprintf(stderr, "open-bench: cannot open %s\n", argv[1]);
        return 1;
    }
    std::printf("%d messages\n", messages.messageCount());
    return 0;
}
