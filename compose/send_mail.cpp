#include "compose/send_mail.h"

#include "app/settings.h"
#include "compose/edit_and_distribute.h"
#include "compose/outgoing_file.h"
#include "compose/outgoing_head.h"
#include "compose/recipient.h"
#include "compose/send_mail_dialog.h"
#include "compose/write_failure.h"
#include "tv/commands.h"
#include "tv/input_line.h"
#include "tv/message_box.h"

#include <memory>

void sendMail(TGroup& owner, const char* presetTo, const char* presetSubject) {
    auto dialog = std::make_unique<TSendMailDialog>(presetTo, presetSubject);
    if (owner.execView(dialog.get()) != cmOK)
        return;
    const std::optional<std::string> address = resolveRecipient(dialog->toField->text().c_str());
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
    writeOutgoingHead(file->stream(), dialog->subjectField->text());
    if (!file->close()) {
        reportWriteFailure(std::string(settings.SENDPATH) + fileName);
        return;
    }
    editAndDistribute(*address, fileName);
}
