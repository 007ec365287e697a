/*
 * Runs Find from the dialog to the display of the match. find() asks for a request and findNext()
 * reuses the stored one; both go through search(), which waits for the result and passes it to
 * show(). show() tells the windows and records the place in last_, from which the next findNext()
 * may go on.
 */
#include "app/mail_finder.h"

#include "app/find_dialog.h"
#include "app/find_progress.h"
#include "mailbox/messages_collection.h"
#include "search/mailbox_search.h"
#include "tv/cell_text.h"
#include "tv/desktop.h"
#include "tv/message_box.h"
#include "tv/program.h"
#include "views/current_message.h"
#include "views/mail_commands.h"
#include "views/match_notice.h"
#include "views/selection_notice.h"

#include <new>

MailFinder::MailFinder(TProgram& application) : application_(application) {}

void MailFinder::find(TView* front) {
    const std::optional<CurrentMessage> at = currentMessageOf(front);
    if (!at) {
        return;
    }
    std::unique_ptr<TFindDialog> dialog =
        application_.validView(std::make_unique<TFindDialog>(request_.value_or(FindRequest{})));
    if (!dialog) {
        return;
    }
    // Without a desktop the application itself runs the dialog.
    TGroup* host = TProgram::deskTop != nullptr ? static_cast<TGroup*>(TProgram::deskTop)
                                                : static_cast<TGroup*>(&application_);
    if (host->execView(dialog.get()) != cmOK) {
        return;
    }
    // The request is copied out before the dialog is destroyed, and the dialog is gone before the
    // search begins.
    request_ = dialog->request();
    dialog.reset();
    search(*at, std::nullopt);
}

void MailFinder::findNext(TView* front) {
    if (!request_) {
        find(front);
        return;
    }
    const std::optional<CurrentMessage> at = currentMessageOf(front);
    if (!at) {
        return;
    }
    std::optional<FoundPlace> resume;
    // Resumes inside the message only if it is still the current one of the same mailbox. A
    // mailbox closed since then locks to null and does not match.
    if (last_ && last_->mailbox.lock() == at->collection &&
        at->collection->messageAt(at->index).headerOffset() == last_->headerOffset) {
        resume = last_->place;
        // The message may have moved in the order: found at index 7 and now at 9, it resumes at 9
        // with its line and match kept.
        resume->index = at->index;
    }
    search(*at, resume);
}

void MailFinder::search(const CurrentMessage& at, const std::optional<FoundPlace>& resume) {
    std::optional<FoundPlace> found;
    try {
        MailboxSearch search(*at.collection, *request_, cellWidth);
        // A true start() needs no waiting. The FindProgress is a temporary that ends with this
        // condition, so its box is off the screen before any message below appears.
        if (!search.start(at.index, resume) && !FindProgress(application_).wait(search)) {
            return; // stopped: the current message stays
        }
        found = search.result();
    } catch (const std::bad_alloc&) {
        application_.outOfMemory();
        return;
    }
    if (!found) {
        messageBox("Not found.", mfInformation | mfOKButton);
        return;
    }
    show(at, *found);
}

void MailFinder::show(const CurrentMessage& at, const FoundPlace& place) {
    TMessagesCollection* mailbox = at.collection.get();
    // The selection goes out before the match, so that the windows are on the right message when
    // told what to mark. Both notices are locals passed by pointer: a receiver must copy what it
    // wants to keep.
    SelectionNotice selection{mailbox, nullptr, place.index};
    message(TProgram::deskTop, evBroadcast, cmMessageSelected, &selection);
    // Line -1 stands for a match outside the body.
    MatchNotice match{mailbox, place.index, place.inBody ? place.line : -1, place.match.start,
                      place.match.end};
    message(TProgram::deskTop, evBroadcast, cmShowMatch, &match);
    last_ = LastFound{at.collection, mailbox->messageAt(place.index).headerOffset(), place};
}
