/*
 * Shows the unreadable file's path on a line of its own.
 */
#include "compose/unreadable_file.h"

#include "tv/message_box.h"

void reportUnreadableFile(const std::string& fullPath) {
    messageBox("Can not read the file:\n" + fullPath, mfError | mfOKButton);
}
