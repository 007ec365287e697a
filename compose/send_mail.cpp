#include "compose/send_mail.h"

#include "compose/composition.h"
#include "compose/recipient_list.h"
#include "compose/send_mail_dialog.h"
#include "tv/commands.h"
#include "tv/input_line.h"
#include "tv/message_box.h"

#include <memory>

void sendMail(TGroup& owner, const char* presetTo, const char* presetSubject) {
    auto dialog = std::make_unique<TSendMailDialog>(presetTo, presetSubject);
    for (;;) {
        if (owner.execView(dialog.get()) != cmOK)
            return;
        const RecipientList recipients(dialog->toField->text());
        if (recipients.valid()) {
            composeMessage(recipients.scriptText(), dialog->subjectField->text());
            return;
        }
        // Back to the dialog as it was, with the To text selected for a new try.
        messageBox(*recipients.error(), mfError | mfOKButton);
        dialog->toField->select();
        dialog->toField->selectAll(true);
    }
}
