#pragma once

#include <cstdint>
#include <vector>

class TMessagesCollection;
struct BodyLine;

// The Save and Save quoted commands of the message window: ask for a text file (*.TXT, ".TXT"
// added to a name typed without extension) and append message `index` of the mailbox to it,
// plain (the full header, an empty line, the body, an empty line) or quoted (the attribution
// and the body quoted with "> "). Given `body`, its lines stand for the file's body lines: the
// decoded text that the window shows.
void saveMessage(TMessagesCollection& mailbox, std::int32_t index,
                 const std::vector<BodyLine>* body = nullptr);
void saveMessageQuoted(TMessagesCollection& mailbox, std::int32_t index,
                       const std::vector<BodyLine>* body = nullptr);
