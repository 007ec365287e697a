#include "compose/composition.h"

#include "base/settings.h"
#include "compose/edit_and_distribute.h"
#include "compose/outgoing_file.h"
#include "compose/outgoing_head.h"
#include "compose/recipient.h"
#include "compose/write_failure.h"
#include "tv/message_box.h"

#include <string>

void composeMessage(std::optional<std::string_view> recipient, std::string_view subject,
                    const CompositionBody& writeBody) {
    const std::optional<std::string> address =
        recipient ? resolveRecipient(std::string(*recipient).c_str()) : std::nullopt;
    if (!address) {
        messageBox("Invalid address.", mfError | mfOKButton);
        return;
    }
    std::string fileName;
    std::unique_ptr<TextFile> file = openOutgoingFile(fileName);
    if (!file) {
        messageBox("Too many mails.", mfError | mfOKButton);
        return;
    }
    writeOutgoingHead(file->stream(), subject);
    if (writeBody)
        writeBody(file->stream());
    if (!file->close()) {
        reportWriteFailure(std::string(settings.SENDPATH) + fileName);
        return;
    }
    editAndDistribute(*address, fileName);
}
