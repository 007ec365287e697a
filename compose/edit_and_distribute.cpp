#include "compose/edit_and_distribute.h"

#include "base/settings.h"
#include "compose/distribution_script.h"
#include "compose/editor_command.h"
#include "compose/locked_script.h"
#include "compose/outgoing_trailer.h"
#include "compose/send_directory.h"
#include "compose/write_failure.h"
#include "tv/application.h"
#include "tv/commands.h"
#include "tv/message_box.h"
#include "tv/platform/program_runner.h"

#include <unistd.h>

namespace {

// Runs the editor with the screen handed to it; the whole application is drawn again after.
int runEditor(const std::vector<std::string>& argv) {
    if (auto* app = dynamic_cast<TApplication*>(TProgram::application))
        return app->runProgram(argv);
    return ProgramRunner::run(argv);
}

bool decideToSend(int editorResult, TrailerResult trailer, const std::string& fullPath) {
    // A message cut short by a full disk is not sent; what the editor saved stays in the file.
    if (trailer == TrailerResult::notWritten) {
        reportWriteFailure(fullPath);
        return false;
    }
    const bool fileOpened = trailer == TrailerResult::written;
    if (editorResult == 0) {
        if (!fileOpened)
            messageBox("Can not find the edited file:\n" + fullPath, mfError | mfOKButton);
        return fileOpened;
    }
    if (!fileOpened)
        return false;
    return messageBox("Send it anyway?", mfConfirmation | mfYesButton | mfNoButton) == cmYes;
}

// The question while distrib.x cannot be written: Yes tries again, No or Esc gives up.
bool askToTryAgain(const SendDirectory& directory) {
    const std::string question = "Was not able to write into the file:\n" +
                                 directory.fullPath(distributionScriptName) +
                                 "\nPerhaps somebody else was using it. Try again?";
    return messageBox(question, mfError | mfYesButton | mfNoButton) == cmYes;
}

void distribute(const std::string& address, const std::string& fileName) {
    const std::string line = scriptLine(address, fileName);
    for (;;) {
        const SendDirectory directory;
        if (appendScriptLine(directory, line) || !askToTryAgain(directory))
            return;
    }
}

enum class KeptQueueing { queued, busy, named, notOpened, notWritten };

// Under the script's lock: a kept file that no line names yet gets its trailer renewed and
// its line.
KeptQueueing queueKept(const SendDirectory& directory, const std::string& line,
                       const std::string& fileName) {
    const LockedScript script(directory, true);
    const std::optional<ScriptEntries> entries = script.entries();
    if (!entries)
        return KeptQueueing::busy;
    if (entries->names(fileName))
        return KeptQueueing::named;
    switch (renewTrailer(directory, fileName)) {
    case TrailerResult::written:
        break;
    case TrailerResult::notOpened:
        return KeptQueueing::notOpened;
    case TrailerResult::notWritten:
        return KeptQueueing::notWritten;
    }
    return script.append(line) ? KeptQueueing::queued : KeptQueueing::busy;
}

void distributeKept(int editorResult, const std::string& addresses, const std::string& fileName,
                    const std::string& fullPath) {
    if (editorResult != 0 &&
        messageBox("Send it anyway?", mfConfirmation | mfYesButton | mfNoButton) != cmYes)
        return;
    const std::string line = scriptLine(addresses, fileName);
    for (;;) {
        const SendDirectory directory;
        switch (queueKept(directory, line, fileName)) {
        case KeptQueueing::queued:
            return;
        case KeptQueueing::named:
            messageBox(alreadyInScriptText(fileName), mfError | mfOKButton);
            return;
        case KeptQueueing::notOpened:
            messageBox("Can not find the edited file:\n" + fullPath, mfError | mfOKButton);
            return;
        case KeptQueueing::notWritten:
            reportWriteFailure(fullPath);
            return;
        case KeptQueueing::busy:
            if (!askToTryAgain(directory))
                return;
            break;
        }
    }
}

// A file that the editor left as it was (read without following a link) is sent only on a
// Yes; on No a composed one goes, a kept one stays as it was.
bool keepUnchanged(const std::string& fileName, const FileDigest& written, OutgoingOrigin origin) {
    const SendDirectory directory;
    const int fd = directory.openForReading(fileName);
    const std::optional<FileDigest> now = FileDigest::ofDescriptor(fd);
    if (fd >= 0)
        ::close(fd);
    if (now != written)
        return true;
    if (messageBox("The message was not changed. Send it anyway?",
                   mfConfirmation | mfYesButton | mfNoButton | mfDefaultNo) == cmYes)
        return true;
    if (origin == OutgoingOrigin::composed)
        directory.remove(fileName);
    return false;
}

} // namespace

void editAndDistribute(const std::string& addresses, const std::string& fileName,
                       const std::optional<FileDigest>& written, OutgoingOrigin origin) {
    const std::string fullPath = std::string(settings.SENDPATH) + fileName;
    const int result = runEditor(editorCommand(fullPath));
    if (result != 0)
        messageBox("Error while editing: " + std::to_string(result), mfError | mfOKButton);
    else if (written && !keepUnchanged(fileName, *written, origin))
        return;
    if (origin == OutgoingOrigin::kept) {
        distributeKept(result, addresses, fileName, fullPath);
        return;
    }
    if (decideToSend(result, appendTrailer(SendDirectory(), fileName), fullPath))
        distribute(addresses, fileName);
}
