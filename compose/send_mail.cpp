/*
 * Turns a modal dialog's To and Subject fields into the start of a composition. askForAddressing
 * runs one dialog again and again until the To text gives valid recipients, and sendMail goes on
 * to composeMessage only when it got an answer, so leaving the dialog starts nothing.
 */
#include "compose/send_mail.h"

#include "compose/composition.h"
#include "compose/recipient_list.h"
#include "compose/send_mail_dialog.h"
#include "tv/commands.h"
#include "tv/input_line.h"
#include "tv/message_box.h"

#include <memory>

std::optional<MailAddressing> askForAddressing(TGroup& owner, const char* presetTo,
                                               const char* presetSubject) {
    auto dialog = std::make_unique<TSendMailDialog>(presetTo, presetSubject);
    // Taken from the field and not from presetSubject, because the dialog may have cut the preset:
    // of 70 characters it shows 58, and leaving those alone must not count as a change.
    const std::string shownSubject = dialog->subjectField->text();
    for (;;) {
        if (owner.execView(dialog.get()) != cmOK)
            return std::nullopt;
        const RecipientList recipients(dialog->toField->text());
        if (recipients.valid()) {
            const std::string& subject = dialog->subjectField->text();
            return MailAddressing{recipients.scriptText(), subject, subject != shownSubject};
        }
        // Back to the dialog as it was, with the To text selected for a new try.
        messageBox(*recipients.error(), mfError | mfOKButton);
        dialog->toField->select();
        dialog->toField->selectAll(true);
    }
}

void sendMail(TGroup& owner, const char* presetTo, const char* presetSubject) {
    if (const std::optional<MailAddressing> addressing =
            askForAddressing(owner, presetTo, presetSubject))
        composeMessage(addressing->addresses, addressing->subject);
}
