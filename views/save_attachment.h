#pragma once

#include "mime/decoded_message.h"

class MessageDecoder;

// Saves one part of a message: asks for a file (the part's name offered, reduced so that it
// names a file in the chosen directory), and writes the part's decoded bytes into it exactly,
// as they are. The file is created only where no file is; an existing one is overwritten
// only after "File exists. Overwrite?" is answered Yes, and never through a link. A write that
// fails, or a part that the mailbox no longer holds whole, gives "Was not able to write into
// the file:" and the path, and the file is removed.
void saveAttachment(const MessageDecoder& decoder, const MessagePart& part);
