#pragma once

#include "compose/outgoing_listing.h"
#include "tv/dialog.h"

class TOutgoingList;
class TStaticText;

// Outgoing mail: the user's files in the send directory, newest first, with the recipients
// that distrib.x names for each ("not sent" for those it names not). View (also Enter or a
// double click) shows the focused file in a window of its own; Send and Delete work on a file
// not sent, and are off for the transport's files. It stays open beside the mailbox windows
// and follows the directory: a file made, removed or queued, here or by another copy of the
// program, shows at the next look. Esc closes it.
class TOutgoingWindow : public TDialog {
public:
    explicit TOutgoingWindow(const TRect& bounds);

    void handleEvent(TEvent& event) override;
    void shutDown() override;

    // Reads the send directory again, the focus staying on its file.
    void refresh();
    // Reads it again when it changed since the last reading.
    void follow();

    // The window on the desktop, to the front and read again; a new one when there is none.
    static void bringUp();
    // The window on the desktop follows the directory (the application's idle calls it).
    static void followSendDirectory();
    // The window on the desktop; null when there is none.
    static TOutgoingWindow* find();
    // Its bounds on a desktop of that extent: nearly all of it, up to 130 columns.
    static TRect boundsOn(const TRect& desktop);

    // Owned by the window as a subview.
    TOutgoingList* list = nullptr;

private:
    void updateButtons();
    void showFocusedFile();
    void sendFocusedFile();
    void deleteFocusedFile();

    TStaticText* heading_ = nullptr;
    OutgoingListing listing_;
};
