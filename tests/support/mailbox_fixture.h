#pragma once

#include "tests/support/temp_dir.h"

#include "mailbox/messages_collection.h"

#include <memory>
#include <string>

// A mailbox file of one message with the given header lines (each ended by "\n") and body,
// its Content-Length counted from the body.
std::string mailboxMessage(const std::string& headerLines, const std::string& body);

// Writes the mailbox into dir under name and opens it.
std::unique_ptr<TMessagesCollection> openMailbox(const TempDir& dir, const std::string& name,
                                                 const std::string& bytes);
