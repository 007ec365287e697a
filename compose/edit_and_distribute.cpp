#include "compose/edit_and_distribute.h"

#include "base/settings.h"
#include "compose/distribution_script.h"
#include "compose/editor_command.h"
#include "compose/send_directory.h"
#include "compose/text_file.h"
#include "compose/trailer.h"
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

enum class Trailer { appended, notOpened, notWritten };

// A file that the editor removed is made again and then holds only the trailer. One that it
// replaced by a link is not written through.
Trailer appendTrailer(const std::string& fileName) {
    const SendDirectory directory;
    auto file = TextFile::adopt(directory.openForAppend(fileName));
    if (!file)
        return directory.isLink(fileName) ? Trailer::notWritten : Trailer::notOpened;
    file->stream() << trailerText(settings.SIGN, trailerDate());
    return file->close() ? Trailer::appended : Trailer::notWritten;
}

bool decideToSend(int editorResult, Trailer trailer, const std::string& fullPath) {
    // A message cut short by a full disk is not sent; what the editor saved stays in the file.
    if (trailer == Trailer::notWritten) {
        reportWriteFailure(fullPath);
        return false;
    }
    const bool fileOpened = trailer == Trailer::appended;
    if (editorResult == 0) {
        if (!fileOpened)
            messageBox("Can not find the edited file:\n" + fullPath, mfError | mfOKButton);
        return fileOpened;
    }
    if (!fileOpened)
        return false;
    return messageBox("Send it anyway?", mfConfirmation | mfYesButton | mfNoButton) == cmYes;
}

// Tries again for as long as the user answers Yes; No or Esc gives up without sending.
void distribute(const std::string& address, const std::string& fileName) {
    const std::string line = scriptLine(address, fileName);
    for (;;) {
        const SendDirectory directory;
        if (appendScriptLine(directory, line))
            return;
        const std::string question = "Was not able to write into the file:\n" +
                                     directory.fullPath(distributionScriptName) +
                                     "\nPerhaps somebody else was using it. Try again?";
        if (messageBox(question, mfError | mfYesButton | mfNoButton) != cmYes)
            return;
    }
}

// A file that the editor left as the program wrote it (read without following a link) is
// sent only on a Yes; on No it goes.
bool keepUnchanged(const std::string& fileName, const FileDigest& written) {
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
    directory.remove(fileName);
    return false;
}

} // namespace

void editAndDistribute(const std::string& addresses, const std::string& fileName,
                       const std::optional<FileDigest>& written) {
    const std::string fullPath = std::string(settings.SENDPATH) + fileName;
    const int result = runEditor(editorCommand(fullPath));
    if (result != 0)
        messageBox("Error while editing: " + std::to_string(result), mfError | mfOKButton);
    else if (written && !keepUnchanged(fileName, *written))
        return;
    if (decideToSend(result, appendTrailer(fileName), fullPath))
        distribute(addresses, fileName);
}
