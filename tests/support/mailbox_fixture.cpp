/*
 * Counts a one-message mailbox's length in bytes, then opens it from a real file.
 */
#include "tests/support/mailbox_fixture.h"

#include "mime/encoded_words.h"
#include "tv/mem_mgr.h"

std::string mailboxMessage(const std::string& headerLines, const std::string& body) {
    // A body of "hi\n" gives "Content-Length: 3", and the blank line ends the header.
    return headerLines + "Content-Length: " + std::to_string(body.size()) + "\n\n" + body;
}

std::unique_ptr<TMessagesCollection> openMailbox(const TempDir& dir, const std::string& name,
                                                 const std::string& bytes) {
    dir.write(name, bytes);
    return std::make_unique<TMessagesCollection>(dir.file(name), lowMemory, &EncodedWords::decode);
}
