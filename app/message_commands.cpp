/*
 * Decides which message commands are enabled for the window in front. messageCommandsFor() picks
 * the set by the window's type, and updateMessageCommands() enables it and disables the rest.
 */
#include "app/message_commands.h"

#include "tv/view.h"
#include "views/head_window.h"
#include "views/mail_commands.h"
#include "views/msg_selector_window.h"
#include "views/msg_window.h"

namespace {

// Must contain each command returned below: one left out would stay enabled after its window lost
// the front.
const TCommandSet allMessageCommands{
    cmReply,       cmReplyToSender, cmReplyToAuthor, cmSave, cmSaveQuoted, cmOverview, cmHeader,
    cmViewMessage, cmRawMessage,    cmAttachments,   cmFind, cmFindNext,   cmOrder};

} // namespace

TCommandSet messageCommandsFor(const TView* front) {
    // A null front fails all three casts and gets the empty set, so every message command is
    // disabled.
    if (dynamic_cast<const TMsgWindow*>(front) != nullptr) {
        return {cmReply,  cmReplyToSender, cmReplyToAuthor, cmSave, cmSaveQuoted, cmOverview,
                cmHeader, cmRawMessage,    cmAttachments,   cmFind, cmFindNext,   cmOrder};
    }
    if (dynamic_cast<const TMsgSelectorWindow*>(front) != nullptr) {
        return {cmHeader, cmViewMessage, cmFind, cmFindNext, cmOrder};
    }
    if (dynamic_cast<const THeadWindow*>(front) != nullptr) {
        return {cmOverview, cmViewMessage, cmFind, cmFindNext, cmOrder};
    }
    return {};
}

void updateMessageCommands(const TView* front) {
    const TCommandSet enabled = messageCommandsFor(front);
    TCommandSet disabled = allMessageCommands;
    // Takes the enabled commands out of the full set: with the selector window in front, 13 less 5
    // leaves 8 to disable.
    disabled.disableCmd(enabled);
    TView::enableCommands(enabled);
    TView::disableCommands(disabled);
}
