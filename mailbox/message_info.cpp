#include "mailbox/message_info.h"

void MessageInfo::releaseBodyLines() {
    loadedBodyLines.reset();
    firstLoadedLine = 0;
}

void MessageInfo::releaseHeaderLines() {
    loadedHeaderLines.reset();
}
