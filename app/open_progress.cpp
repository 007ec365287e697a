#include "app/open_progress.h"

#include "app/progress_box.h"
#include "tv/desktop.h"
#include "tv/file_path.h"
#include "tv/program.h"

#include <memory>
#include <new>

OpenProgress::OpenProgress(TProgram& application, const std::string& fileName)
    : application_(application), name_(fileNamePart(fileName)),
      startMs_(application.platform().clockMs()) {}

OpenProgress::~OpenProgress() {
    if (box_ != nullptr && TProgram::deskTop != nullptr) {
        TProgram::deskTop->destroy(box_);
    }
}

void OpenProgress::scanned(std::int64_t bytesRead, std::int64_t fileSize) {
    if (failed_) {
        return;
    }
    const std::uint64_t now = application_.platform().clockMs();
    // The end of the file is shown at once: the messages are put in order after it.
    const bool complete = bytesRead >= fileSize;
    if (now - startMs_ < showAfterMs ||
        (box_ != nullptr && now - drawnMs_ < redrawAfterMs && !complete)) {
        return;
    }
    drawnMs_ = now;
    // The scan goes on whatever happens here: without memory for the box, without the box.
    try {
        show(bytesRead, fileSize);
    } catch (const std::bad_alloc&) {
        failed_ = true;
    }
}

void OpenProgress::show(std::int64_t bytesRead, std::int64_t fileSize) {
    if (box_ == nullptr) {
        if (TProgram::deskTop == nullptr) {
            failed_ = true;
            return;
        }
        auto box = std::make_unique<TProgressBox>("Opening mailbox", "Reading " + name_);
        box->setProgress(bytesRead, fileSize);
        box_ = TProgram::deskTop->insert(std::move(box));
    } else {
        box_->setProgress(bytesRead, fileSize);
    }
    application_.flushScreen();
}
