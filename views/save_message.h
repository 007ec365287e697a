#pragma once

#include <cstdint>

class TMessagesCollection;

// The Save and Save quoted commands of the message window: ask for a text file (*.TXT, ".TXT"
// added to a name typed without extension) and append message `index` of the mailbox to it,
// plain (the full header, an empty line, the body, an empty line) or quoted (the attribution
// and the body quoted with "> ").
void saveMessage(TMessagesCollection& mailbox, std::int32_t index);
void saveMessageQuoted(TMessagesCollection& mailbox, std::int32_t index);
