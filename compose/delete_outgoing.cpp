/*
 * Asks for confirmation, then checks the script and removes the file under one lock. Each pass of
 * the loop is a complete attempt, and only a lock that was not obtained leads to another one, if
 * the user agrees.
 */
#include "compose/delete_outgoing.h"

#include "compose/distribution_script.h"
#include "compose/locked_script.h"
#include "compose/send_directory.h"
#include "compose/unreadable_file.h"
#include "tv/commands.h"
#include "tv/message_box.h"

#include <cerrno>

namespace {

enum class Removal { done, busy, stays };

// The lock lasts until this returns, so no line naming the file can be queued between the check
// and the removal.
Removal removeUnlessNamed(const SendDirectory& directory, const std::string& fileName) {
    // With false, a missing script is not created; it counts as held and naming nothing, so the
    // removal goes ahead.
    const LockedScript script(directory, false);
    if (!script.held())
        return Removal::busy;
    const std::optional<ScriptEntries> entries = script.entries();
    if (!entries) {
        reportUnreadableFile(directory.fullPath(distributionScriptName));
        return Removal::stays;
    }
    if (entries->names(fileName)) {
        messageBox(alreadyInScriptText(fileName), mfError | mfOKButton);
        return Removal::stays;
    }
    // One that is gone already is what was asked for.
    if (!directory.remove(fileName) && errno != ENOENT)
        messageBox("Was not able to remove the file:\n" + directory.fullPath(fileName),
                   mfError | mfOKButton);
    return Removal::done;
}

} // namespace

void deleteOutgoingFile(const std::string& fileName) {
    if (messageBox("Delete " + fileName + "?",
                   mfConfirmation | mfYesButton | mfNoButton | mfDefaultNo) != cmYes)
        return;
    for (;;) {
        const SendDirectory directory;
        if (removeUnlessNamed(directory, fileName) != Removal::busy)
            return;
        // The lock object is gone by now, so nothing is kept locked while the user thinks.
        const std::string question = "Was not able to lock the file:\n" +
                                     directory.fullPath(distributionScriptName) +
                                     "\nPerhaps somebody else was using it. Try again?";
        if (messageBox(question, mfError | mfYesButton | mfNoButton) != cmYes)
            return;
    }
}
