/*
 * Checks the files behind the open mailboxes and brings their windows up to date.
 * followMailboxFiles() gathers the mailboxes from the desktop's windows and passes each to
 * follow(), which asks the mailbox what changed and then announces it, tells the user or closes
 * the windows.
 */
#include "app/mailbox_watch.h"

#include "app/my_status_line.h"
#include "mailbox/messages_collection.h"
#include "tv/desktop.h"
#include "tv/message_box.h"
#include "tv/program.h"
#include "tv/window.h"
#include "views/messages_collection_user.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The mailboxes that windows on the desktop show, each once, front to back.
std::vector<std::shared_ptr<TMessagesCollection>> openMailboxes() {
    std::vector<std::shared_ptr<TMessagesCollection>> mailboxes;
    for (int i = 0; i < TProgram::deskTop->count(); ++i) {
        // Windows that show no mailbox, such as the help, fail this cast and are passed over.
        const auto* user = dynamic_cast<const TMessagesCollectionUser*>(TProgram::deskTop->at(i));
        if (user == nullptr) {
            continue;
        }
        const std::shared_ptr<TMessagesCollection>& mailbox = user->sharedCollection();
        // Two windows on one mailbox share the same collection; without this test its file would
        // be looked at twice.
        if (std::find(mailboxes.begin(), mailboxes.end(), mailbox) == mailboxes.end()) {
            mailboxes.push_back(mailbox);
        }
    }
    return mailboxes;
}

void closeWindowsOf(const TMessagesCollection& mailbox) {
    // The windows are gathered first, because closing one takes it off the desktop and shifts the
    // indices the loop counts by.
    std::vector<TWindow*> windows;
    for (int i = 0; i < TProgram::deskTop->count(); ++i) {
        TView* view = TProgram::deskTop->at(i);
        const auto* user = dynamic_cast<const TMessagesCollectionUser*>(view);
        if (user != nullptr && &user->collection() == &mailbox) {
            // Relies on every mailbox user on the desktop being a TWindow; the cast does not check
            // it.
            windows.push_back(static_cast<TWindow*>(view));
        }
    }
    for (TWindow* window : windows) {
        window->close();
    }
}

// The file's own name, which the messages call the mailbox by.
std::string nameOf(const TMessagesCollection& mailbox) {
    const std::string path = mailbox.fileName();
    // "/mail/IN.ELM" gives "IN.ELM"; a path without a slash is returned whole.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void follow(TMessagesCollection& mailbox, TMyStatusLine* status) {
    const MailboxChange change = mailbox.followFile();
    switch (change.kind()) {
    case MailboxChange::Kind::none:
        return;
    case MailboxChange::Kind::grew:
        TMessagesCollectionUser::announceChange(mailbox, change);
        // A file can grow without a new message; the windows still hear of it, but the status line
        // stays quiet.
        if (change.newMessages() > 0 && status != nullptr) {
            status->tellNewMail(nameOf(mailbox));
        }
        return;
    case MailboxChange::Kind::readAnew:
        // Announced before the message box, which waits for the user, so the windows do not show
        // old contents behind it.
        TMessagesCollectionUser::announceChange(mailbox, change);
        messageBox(nameOf(mailbox) + " changed on disk and is opened again.",
                   mfInformation | mfOKButton);
        return;
    case MailboxChange::Kind::gone:
        // The name is read after the windows are closed, which works only because the caller still
        // holds the mailbox.
        closeWindowsOf(mailbox);
        messageBox(nameOf(mailbox) + " is gone or holds no message.", mfError | mfOKButton);
        return;
    }
}

} // namespace

void followMailboxFiles(TMyStatusLine* status) {
    if (TProgram::deskTop == nullptr) {
        return;
    }
    // Held here: closing the windows of one may give back the last use of it.
    for (const std::shared_ptr<TMessagesCollection>& mailbox : openMailboxes()) {
        follow(*mailbox, status);
    }
}
