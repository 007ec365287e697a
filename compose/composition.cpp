/*
 * Creates the outgoing file, fills it through one stream and passes its name on to the editing
 * step. A failure on the way is reported and ends the composition.
 */
#include "compose/composition.h"

#include "base/settings.h"
#include "compose/edit_and_distribute.h"
#include "compose/outgoing_file.h"
#include "compose/outgoing_head.h"
#include "compose/write_failure.h"
#include "tv/message_box.h"

void composeMessage(const std::string& addresses, std::string_view subject,
                    const CompositionBody& writeBody) {
    std::string fileName;
    OutgoingFailure failure = OutgoingFailure::allTaken;
    std::unique_ptr<TextFile> file = openOutgoingFile(fileName, &failure);
    if (!file) {
        if (failure == OutgoingFailure::allTaken)
            messageBox("Too many mails.", mfError | mfOKButton);
        else
            messageBox("Can not write into the send directory:\n" + std::string(settings.SENDPATH),
                       mfError | mfOKButton);
        return;
    }
    writeOutgoingHead(file->stream(), subject);
    if (writeBody)
        writeBody(file->stream());
    // Closing comes before the editor starts, so that a failed write is noticed while nothing has
    // been queued yet.
    if (!file->close()) {
        reportWriteFailure(std::string(settings.SENDPATH) + fileName);
        return;
    }
    // The editing step compares written() with the edited file to notice an unchanged message.
    editAndDistribute(addresses, fileName, file->written());
}
