/*
 * Leads from the Open command to two windows on one mailbox. openMailbox asks for a file while the
 * received-mail directory is current, openMailboxFile reads it and refuses an empty result, and
 * showMailbox builds the windows, which share the collection through a shared_ptr.
 */
#include "app/open_mailbox.h"

#include "app/open_progress.h"
#include "base/settings.h"
#include "mailbox/messages_collection.h"
#include "mime/encoded_words.h"
#include "tv/desktop.h"
#include "tv/file_dialog.h"
#include "tv/mem_mgr.h"
#include "tv/message_box.h"
#include "tv/program.h"
#include "views/msg_selector_window.h"
#include "views/msg_window.h"
#include "views/window_placing.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

constexpr std::uint8_t mailboxHistory = 1;

// Keeps the current directory of its construction and goes back to it when it ends, however
// the command ends.
class CurrentDirectoryKeeper {
public:
    // error_ is declared before saved_ and so already exists when current_path writes to it.
    CurrentDirectoryKeeper() : saved_(std::filesystem::current_path(error_)) {}
    ~CurrentDirectoryKeeper() {
        // Without a known starting directory there is nothing to go back to.
        if (!error_) {
            std::filesystem::current_path(saved_, error_);
        }
    }
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

private:
    std::error_code error_;
    std::filesystem::path saved_;
};

// RECPATH ends in '/'; the directory goes without it, except for the root.
void enterReceivedDirectory() {
    std::string directory = settings.RECPATH;
    // "/mail/in/" becomes "/mail/in"; the size test keeps "/" from becoming empty.
    while (directory.size() > 1 && directory.back() == '/') {
        directory.pop_back();
    }
    std::error_code ignored;
    // If the change fails, the dialog starts in the directory that was current before.
    std::filesystem::current_path(directory, ignored);
}

} // namespace

void openMailbox(TProgram& application) {
    if (TProgram::deskTop == nullptr) {
        return;
    }
    // Must come before the change of directory, since it notes the one to return to.
    CurrentDirectoryKeeper keeper;
    enterReceivedDirectory();
    const std::unique_ptr<TFileDialog> dialog = application.validView(std::make_unique<TFileDialog>(
        "*.ELM", "Open mailbox", "Choose the mail file", fdOpenButton, mailboxHistory));
    if (dialog == nullptr) {
        return;
    }
    const std::uint16_t result = TProgram::deskTop->execView(dialog.get());
    if (result == cmFileOpen || result == cmOK) {
        // The keeper is still alive here, so the file is opened before the old directory comes
        // back.
        openMailboxFile(application, dialog->getFileName());
    }
}

void openMailboxFile(TProgram& application, const std::string& name) {
    if (TProgram::deskTop == nullptr) {
        return;
    }
    if (name.empty()) {
        messageBox("Invalid mailbox name", mfError | mfOKButton);
        return;
    }
    std::shared_ptr<TMessagesCollection> mailbox;
    {
        // A long opening shows its progress; the box is gone before anything else shows.
        OpenProgress progress(application, name);
        mailbox =
            std::make_shared<TMessagesCollection>(name, lowMemory, &EncodedWords::decode,
                                                  TMessagesCollection::automaticWorkers, &progress);
    }
    if (mailbox->messageCount() == 0) {
        messageBox("Invalid mailbox file", mfError | mfOKButton);
        return;
    }
    showMailbox(application, mailbox);
}

// Expects a desktop and at least one message; openMailboxFile has checked both. Both windows are
// built before either is inserted, so an exception from the second constructor leaves no lone
// window behind.
void showMailbox(TProgram& application, const std::shared_ptr<TMessagesCollection>& mailbox) {
    const TRect desk = TProgram::deskTop->getExtent();
    auto messageWindow = std::make_unique<TMsgWindow>(lowerPart(desk), wnNoNumber, mailbox, 0);
    auto overviewWindow =
        std::make_unique<TMsgSelectorWindow>(topBand(desk), wnNoNumber, mailbox, 0);
    application.insertWindow(overviewWindow.release());
    // Inserted last, and therefore in front.
    application.insertWindow(messageWindow.release());
}
