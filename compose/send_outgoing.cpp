/*
 * Sends a message file that already lies in the send directory. sendOutgoingFile checks the
 * distribution script, reads the file's subject and digest, asks for the addressing, rewrites a
 * changed subject line and hands the file with its digest to editAndDistribute. The same
 * SendDirectory serves the steps before that hand-over.
 */
#include "compose/send_outgoing.h"

#include "compose/distribution_script.h"
#include "compose/edit_and_distribute.h"
#include "compose/file_digest.h"
#include "compose/script_entries.h"
#include "compose/send_directory.h"
#include "compose/send_mail.h"
#include "compose/subject_line.h"
#include "compose/unreadable_file.h"
#include "compose/write_failure.h"
#include "tv/message_box.h"

#include <optional>
#include <unistd.h>

namespace {

// Whether the file may still be sent from here: distrib.x is readable and names it not.
bool stillKept(const SendDirectory& directory, const std::string& fileName) {
    const std::optional<ScriptEntries> entries = ScriptEntries::read(directory);
    // An unreadable script counts as a refusal: its entries are unknown, so the file might already
    // be queued there.
    if (!entries) {
        reportUnreadableFile(directory.fullPath(distributionScriptName));
        return false;
    }
    if (entries->names(fileName)) {
        messageBox(alreadyInScriptText(fileName), mfError | mfOKButton);
        return false;
    }
    return true;
}

struct KeptFile {
    std::string subject;
    FileDigest digest;
};

// What the file holds now; nothing when it cannot be read.
std::optional<KeptFile> readKept(const SendDirectory& directory, const std::string& fileName) {
    const int fd = directory.openForReading(fileName);
    std::optional<FileDigest> digest = FileDigest::ofDescriptor(fd);
    std::optional<KeptFile> kept;
    // The digest decides whether the file was readable, since SubjectLine::read gives the same
    // empty text for a failed read as for a missing subject line. Both go through one descriptor
    // and so describe the same file.
    if (digest)
        kept = KeptFile{SubjectLine::read(fd), *digest};
    if (fd >= 0)
        ::close(fd);
    return kept;
}

} // namespace

void sendOutgoingFile(TGroup& owner, const std::string& fileName) {
    const SendDirectory directory;
    const std::string fullPath = directory.fullPath(fileName);
    if (!stillKept(directory, fileName))
        return;
    std::optional<KeptFile> kept = readKept(directory, fileName);
    if (!kept) {
        reportUnreadableFile(fullPath);
        return;
    }
    const std::optional<MailAddressing> addressing =
        askForAddressing(owner, nullptr, kept->subject.c_str());
    // Nothing has been written up to here, so leaving the dialog keeps the file unchanged.
    if (!addressing)
        return;
    if (addressing->subjectChanged) {
        if (!SubjectLine::replace(directory, fileName, addressing->subject)) {
            reportWriteFailure(fullPath);
            return;
        }
        // The new subject line changed the file's bytes, so the earlier digest no longer describes
        // it; the one passed on must match the file as the editor finds it.
        kept = readKept(directory, fileName);
        if (!kept) {
            reportUnreadableFile(fullPath);
            return;
        }
    }
    editAndDistribute(addressing->addresses, fileName, kept->digest, OutgoingOrigin::kept);
}
