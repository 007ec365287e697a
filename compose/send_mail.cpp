/*
 * Runs the dialog and, only when it ends with OK, passes both texts on while the dialog that owns
 * the fields still exists.
 */
#include "compose/send_mail.h"

#include "compose/composition.h"
#include "compose/send_mail_dialog.h"
#include "tv/commands.h"
#include "tv/input_line.h"

#include <memory>

void sendMail(TGroup& owner, const char* presetTo, const char* presetSubject) {
    auto dialog = std::make_unique<TSendMailDialog>(presetTo, presetSubject);
    if (owner.execView(dialog.get()) != cmOK)
        return;
    composeMessage(dialog->toField->text(), dialog->subjectField->text());
}
