/*
 * Tells the user in an error box which file could not be written.
 */
#include "compose/write_failure.h"

#include "tv/message_box.h"

void reportWriteFailure(const std::string& fullPath) {
    messageBox("Was not able to write into the file:\n" + fullPath, mfError | mfOKButton);
}
