/*
 * Keeps the screen and keyboard alive while a search runs. Between the search's steps wait()
 * drains the input through readInput(), which asks stops() about each event, and calls show() once
 * due() says that enough time has passed since construction.
 */
#include "app/find_progress.h"

#include "app/cancellable_progress_box.h"
#include "tv/commands.h"
#include "tv/desktop.h"
#include "tv/keys.h"
#include "tv/program.h"

#include <memory>
#include <new>

FindProgress::FindProgress(TProgram& application)
    : application_(application), startMs_(application.platform().clockMs()) {}

FindProgress::~FindProgress() {
    // The desktop holds the box, so it is destroyed there, and the flush takes it off the screen
    // at once. A search that ended before the box came up skips this.
    if (box_ != nullptr && TProgram::deskTop != nullptr) {
        TProgram::deskTop->destroy(box_);
        application_.flushScreen();
    }
}

bool FindProgress::stops(const TEvent& event) const {
    if (event.what == evKeyDown) {
        const std::uint16_t key = event.keyDown.keyCode;
        if (key == kbEsc) {
            return true;
        }
        // These keys press the box's button, so they stop nothing until the box is up; before that
        // they are kept like other input.
        return box_ != nullptr &&
               (key == kbEnter || key == kbAltF3 || (key == ' ' && event.keyDown.charCode == ' '));
    }
    return event.what == evMouseDown && box_ != nullptr && box_->onCancel(event);
}

bool FindProgress::readInput() {
    TEvent event;
    // A wait of 0 ms takes only input already there, so the search is not held up.
    while (application_.platform().waitEvent(event, 0)) {
        if (event.what == evCommand && event.message.command == cmScreenChanged) {
            application_.setScreenSize();
        } else if (stops(event)) {
            return true;
        } else {
            application_.keepEvent(event);
        }
    }
    return false;
}

bool FindProgress::due() const {
    return application_.platform().clockMs() - startMs_ >= showAfterMs;
}

void FindProgress::show(std::int64_t done, std::int64_t total) {
    if (box_ == nullptr) {
        if (TProgram::deskTop == nullptr || failed_) {
            return;
        }
        // Without memory for the box the search goes on without it.
        try {
            box_ = TProgram::deskTop->insert(
                std::make_unique<TCancellableProgressBox>("Find", "Searching the messages"));
        } catch (const std::bad_alloc&) {
            // Remembered so that later steps do not try the allocation again.
            failed_ = true;
            return;
        }
    }
    box_->setProgress(done, total);
    application_.flushScreen();
}
