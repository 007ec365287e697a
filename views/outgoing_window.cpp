/*
 * Runs the outgoing mail dialog: a heading, the list of files and a row of buttons over one
 * listing of the send directory. refresh is the single path that reads the directory and passes
 * the result to heading, list and buttons; opening, sending, deleting and the idle check all end
 * in it. Since it replaces the list's entries, a pointer from focusedEntry must not be used after
 * it. The static functions find the window by searching the desktop, so no pointer to it is kept
 * that could outlive it.
 */
#include "views/outgoing_window.h"

#include "base/settings.h"
#include "compose/delete_outgoing.h"
#include "compose/send_directory.h"
#include "compose/send_outgoing.h"
#include "compose/unreadable_file.h"
#include "tv/button.h"
#include "tv/commands.h"
#include "tv/desktop.h"
#include "tv/program.h"
#include "tv/scroll_bar.h"
#include "tv/static_text.h"
#include "views/mail_commands.h"
#include "views/outgoing_file_window.h"
#include "views/outgoing_list.h"

#include <algorithm>
#include <unistd.h>

namespace {

constexpr int leastWidth = 60;
constexpr int widest = 130;
constexpr int leastHeight = 12;
constexpr int buttonWidth = 12;
constexpr int buttonGap = 2;
constexpr int buttonCount = 4;

// Two rows over the list: the columns' titles on the second, or why there is no list.
std::string headingText(const OutgoingListing& listing, int listWidth) {
    // The directory's name takes the second row, where the titles would stand.
    if (!listing.directoryRead())
        return "Can not read the send directory:\n" + std::string(settings.SENDPATH);
    return "\n" + TOutgoingList::heading(listWidth);
}

} // namespace

TOutgoingWindow::TOutgoingWindow(const TRect& bounds) : TDialog(bounds, "Outgoing mail") {
    const int w = size.x;
    const int h = size.y;
    // Rows 1 and 2 hold the heading, the list runs from row 3 up to h - 4, and the buttons take
    // the two rows from h - 3. The bar comes first because the list is built with it.
    auto* bar = new TScrollBar(TRect(w - 3, 3, w - 2, h - 4));
    insert(bar);
    list = new TOutgoingList(TRect(2, 3, w - 3, h - 4), bar);
    insert(list);
    // Starts one column right of the list's edge, since the list leaves its own first column
    // blank.
    heading_ = new TStaticText(TRect(3, 1, w - 3, 3), std::string());
    insert(heading_);
    const struct {
        const char* title;
        std::uint16_t command;
        std::uint8_t flags;
    } buttons[buttonCount] = {{"~V~iew", cmShowOutgoingFile, bfDefault},
                              {"~S~end", cmSendOutgoingFile, bfNormal},
                              {"~D~elete", cmDeleteOutgoingFile, bfNormal},
                              {"Close", cmCancel, bfNormal}};
    const int row = h - 3;
    // Four buttons of 12 and three gaps of 2 make 54 cells; a dialog 60 wide starts them at column
    // 3.
    int x = (w - (buttonCount * buttonWidth + (buttonCount - 1) * buttonGap)) / 2;
    for (const auto& button : buttons) {
        insert(new TButton(TRect(x, row, x + buttonWidth, row + 2), button.title, button.command,
                           button.flags));
        x += buttonWidth + buttonGap;
    }
    // The buttons went in after the list, so the focus is put on it explicitly. refresh then needs
    // both `list` and `heading_` to be set.
    list->select();
    refresh();
}

TRect TOutgoingWindow::boundsOn(const TRect& desktop) {
    // A desktop 80 wide gives 78 columns from column 1, one 200 wide gives 130 from column 35.
    // Below 60 the least width wins and the window reaches past the right edge.
    const int width = std::min(std::max(desktop.width() - 2, leastWidth), widest);
    const int height = std::max(desktop.height() - 1, leastHeight);
    const int left = std::max(0, (desktop.width() - width) / 2);
    return TRect(left, 0, left + width, height);
}

void TOutgoingWindow::refresh() {
    listing_ = OutgoingListing::read();
    heading_->text = headingText(listing_, list->size.x);
    heading_->drawView();
    list->setEntries(listing_.entries());
    // Needed even when the focus stays on its line: the file there may have been sent since the
    // last reading.
    updateButtons();
}

void TOutgoingWindow::follow() {
    if (listing_.outdated())
        refresh();
}

void TOutgoingWindow::updateButtons() {
    const OutgoingEntry* entry = list->focusedEntry();
    // Any focused file can be viewed, but only one not yet sent can be sent or deleted. With an
    // empty list all three commands go off.
    const bool kept = entry != nullptr && !entry->sent();
    TCommandSet commands{cmSendOutgoingFile, cmDeleteOutgoingFile};
    setCmdState(commands, kept);
    setCmdState(TCommandSet{cmShowOutgoingFile}, entry != nullptr);
    // The buttons now, not at the next idle call: a key may come before it.
    message(this, evBroadcast, cmCommandSetChanged, nullptr);
}

void TOutgoingWindow::handleEvent(TEvent& event) {
    // TDialog goes first: it turns Esc into cmCancel, which then closes the window just as the
    // Close button does.
    TDialog::handleEvent(event);
    if (event.what == evBroadcast) {
        // The sender is compared too, so that broadcasts from other lists are ignored.
        if (event.message.command == cmOutgoingFocused && event.message.infoPtr == list)
            updateButtons();
        // A double click or Space on a file shows it, as View does.
        if (event.message.command == cmListItemSelected && event.message.infoPtr == list) {
            clearEvent(event);
            showFocusedFile();
        }
        return;
    }
    if (event.what != evCommand)
        return;
    switch (event.message.command) {
    case cmShowOutgoingFile:
        showFocusedFile();
        break;
    case cmSendOutgoingFile:
        sendFocusedFile();
        break;
    case cmDeleteOutgoingFile:
        deleteFocusedFile();
        break;
    case cmCancel:
        // Cleared before close(), which can destroy the window; the return keeps the clearEvent
        // after the switch from running on it.
        clearEvent(event);
        close();
        return;
    default:
        return;
    }
    clearEvent(event);
}

void TOutgoingWindow::showFocusedFile() {
    const OutgoingEntry* entry = list->focusedEntry();
    if (entry == nullptr || TProgram::deskTop == nullptr)
        return;
    const SendDirectory directory;
    const int fd = directory.openForReading(entry->name);
    // A failed open needs no test of its own: readLines answers a negative descriptor with
    // nothing, so both failures are reported below.
    std::optional<std::vector<std::string>> lines = TOutgoingFileWindow::readLines(fd);
    if (fd >= 0)
        ::close(fd);
    if (!lines) {
        // The report must come before refresh, which replaces the entry whose name it uses. The
        // refresh then drops a file that has vanished.
        reportUnreadableFile(directory.fullPath(entry->name));
        refresh();
        return;
    }
    TProgram::application->insertWindow(
        new TOutgoingFileWindow(TProgram::deskTop->getExtent(), entry->name, std::move(*lines)));
}

void TOutgoingWindow::sendFocusedFile() {
    const OutgoingEntry* entry = list->focusedEntry();
    // Tested here as well, so that the rule does not hang on the state of the buttons.
    if (entry == nullptr || entry->sent())
        return;
    // Copied: the list is read again while the command runs.
    const std::string name = entry->name;
    sendOutgoingFile(*TProgram::application, name);
    // Done whatever came of the command, so the list shows what the directory now holds.
    refresh();
}

void TOutgoingWindow::deleteFocusedFile() {
    const OutgoingEntry* entry = list->focusedEntry();
    if (entry == nullptr || entry->sent())
        return;
    // A copy, since `entry` points into the list and any refresh would replace it.
    const std::string name = entry->name;
    deleteOutgoingFile(name);
    refresh();
}

void TOutgoingWindow::shutDown() {
    // The base class releases the subviews, so the pointers to them are dropped first.
    list = nullptr;
    heading_ = nullptr;
    TDialog::shutDown();
}

TOutgoingWindow* TOutgoingWindow::find() {
    TDesktop* desktop = TProgram::deskTop;
    if (desktop == nullptr)
        return nullptr;
    for (int i = 0; i < desktop->count(); ++i) {
        if (auto* window = dynamic_cast<TOutgoingWindow*>(desktop->at(i)))
            return window;
    }
    return nullptr;
}

void TOutgoingWindow::bringUp() {
    // An open window is reused, and read again even when the directory looks unchanged. A new one
    // needs no such call, as its constructor does the reading.
    if (TOutgoingWindow* window = find()) {
        window->select();
        window->refresh();
        return;
    }
    if (TProgram::deskTop == nullptr)
        return;
    TProgram::application->insertWindow(
        new TOutgoingWindow(boundsOn(TProgram::deskTop->getExtent())));
}

void TOutgoingWindow::followSendDirectory() {
    // Does nothing while no such window is open, so the directory is then not looked at.
    if (TOutgoingWindow* window = find())
        window->follow();
}
