/*
 * Runs the parts dialog modally on the desktop and, when it ends with cmOK, hands a copy of the
 * focused part to saveAttachment.
 */
#include "views/attachments_command.h"

#include "mime/message_decoder.h"
#include "tv/cell_text.h"
#include "tv/commands.h"
#include "tv/desktop.h"
#include "tv/program.h"
#include "views/attachments_dialog.h"
#include "views/save_attachment.h"

#include <memory>

void runAttachments(const TMessagesCollection& mailbox, std::int32_t index,
                    std::vector<MessagePart> parts) {
    if (TProgram::deskTop == nullptr) {
        return;
    }
    auto dialog = std::make_unique<TAttachmentsDialog>(std::move(parts));
    if (TProgram::deskTop->execView(dialog.get()) != cmOK) {
        return;
    }
    const MessagePart* chosen = dialog->focusedPart();
    if (chosen == nullptr) {
        return;
    }
    // Copied because the pointer leads into the dialog's list, which goes away with the dialog on
    // the next line.
    const MessagePart part = *chosen;
    dialog.reset();
    saveAttachment(MessageDecoder::forMessage(mailbox, index, cellWidth), part);
}
