#include "views/save_attachment.h"

#include "compose/write_failure.h"
#include "mime/message_decoder.h"
#include "mime/save_name.h"
#include "tv/commands.h"
#include "tv/desktop.h"
#include "tv/file_dialog.h"
#include "tv/input_line.h"
#include "tv/message_box.h"
#include "tv/platform/write_all.h"
#include "tv/program.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Its own history list: names of attachments are not names of text files.
constexpr std::uint8_t attachmentHistory = 3;

bool fileChosen(std::uint16_t result) {
    return result == cmFileOpen || result == cmOK;
}

// The file the part goes to: a new one, or with the user's leave an existing regular file,
// emptied. -1 when there is none to write; `declined` when the user answered No.
int openTarget(const std::string& path, bool& declined) {
    declined = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
        return fd;
    }
    if (messageBox("File exists. Overwrite?",
                   mfConfirmation | mfYesButton | mfNoButton | mfDefaultNo) != cmYes) {
        declined = true;
        return -1;
    }
    // No link is followed; a FIFO without a reader fails at once instead of blocking.
    fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes what was written, when the path still names the file that was written.
void removeWritten(const std::string& path, const struct stat& written) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && written.st_dev == named.st_dev &&
        written.st_ino == named.st_ino) {
        ::unlink(path.c_str());
    }
}

void writePart(const MessageDecoder& decoder, const MessagePart& part, const std::string& path) {
    bool declined = false;
    const int fd = openTarget(path, declined);
    if (declined) {
        return;
    }
    struct stat target {};
    if (fd < 0 || ::fstat(fd, &target) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        reportWriteFailure(path);
        return;
    }
    bool written = true;
    const std::int64_t bytes =
        decoder.writePart(part.number, [fd, &written](std::string_view piece) {
            written = writeAll(fd, piece.data(), piece.size());
            return written;
        });
    // Other bytes than listed: the mailbox changed since the message was shown.
    const bool whole = written && bytes == part.size;
    if (::close(fd) != 0 || !whole) {
        removeWritten(path, target);
        reportWriteFailure(path);
    }
}

} // namespace

void saveAttachment(const MessageDecoder& decoder, const MessagePart& part) {
    if (TProgram::deskTop == nullptr) {
        return;
    }
    auto dialog = std::make_unique<TFileDialog>("*", "Save attachment", "~S~ave as", fdOKButton,
                                                attachmentHistory);
    dialog->fileName->setText(SaveName::offered(part.name, part.number));
    const std::uint16_t result = TProgram::deskTop->execView(dialog.get());
    if (!fileChosen(result)) {
        return;
    }
    const std::string path = dialog->getFileName();
    if (path.empty()) {
        messageBox("Invalid mailbox name", mfError | mfOKButton);
        return;
    }
    writePart(decoder, part, path);
}
