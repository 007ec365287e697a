/*
 * Ties the program together around the framework's event loop. The constructor hands the two bar
 * factories to the base class, which builds the menu and status line, and adds the free-memory
 * figure and the mail finder. Afterwards control arrives by three overrides: getEvent catches the
 * help command before any loop sees it, handleEvent serves timer ticks and the commands that views
 * have left over, and idle compares the desktop with what was last noted. The timer id, the window
 * count and the two nesting counters are the state these paths share.
 */
#include "app/my_app.h"

#include "app/free.h"
#include "app/help_text.h"
#include "app/help_window.h"
#include "app/mail_finder.h"
#include "app/mailbox_watch.h"
#include "app/message_commands.h"
#include "app/my_status_line.h"
#include "app/open_mailbox.h"
#include "app/order_command.h"
#include "base/configuration_location.h"
#include "compose/send_mail.h"
#include "tv/desktop.h"
#include "tv/keys.h"
#include "tv/menu.h"
#include "tv/menu_bar.h"
#include "tv/message_box.h"
#include "tv/sub_menu.h"
#include "views/mail_commands.h"
#include "views/messages_collection_user.h"
#include "views/outgoing_window.h"

namespace {

// The figure covers columns 60 to 79 of the menu row whatever the screen's width.
const TRect freeViewBounds(60, 0, 80, 1);
// While a mailbox is open the program wakes this often.
constexpr std::uint32_t tickMs = 1000;

std::unique_ptr<TMenuItem> item(const char* name, std::uint16_t command, std::uint16_t key,
                                const char* keyText) {
    return std::make_unique<TMenuItem>(name, command, key, hcNoContext, keyText);
}

std::unique_ptr<TSubMenu> fileMenu() {
    // The tildes mark the letter that picks an entry, and the chained + keeps the order written
    // here. An entry with kbNoKey and an empty key text can be reached through the menu only.
    auto menu = std::make_unique<TSubMenu>("~F~ile", kbAltF);
    *menu + item("~O~pen mailbox", cmOpenMailbox, kbF3, "F3") +
        item("~S~end mail", cmSendMail, kbF4, "F4") +
        item("Out~g~oing mail", cmOutgoingMail, kbNoKey, "") + newLine() +
        item("~A~bout Wrenquill", cmAbout, kbShiftF1, "Shift-F1") +
        item("E~x~it", cmQuit, kbAltX, "Alt-X");
    return menu;
}

// Of these commands only Find, Find next and Order have a case in TMyApp::handleEvent.
std::unique_ptr<TSubMenu> messagesMenu() {
    auto menu = std::make_unique<TSubMenu>("~M~essages", kbAltM);
    *menu + item("~R~eply", cmReply, kbAltR, "Alt-R") +
        item("Reply to ~S~ender", cmReplyToSender, kbAltS, "Alt-S") +
        item("Reply to ~A~uthor", cmReplyToAuthor, kbAltA, "Alt-A") + newLine() +
        item("~O~verview", cmOverview, kbAltO, "Alt-O") +
        item("~H~eader", cmHeader, kbAltH, "Alt-H") +
        item("~V~iew message", cmViewMessage, kbAltV, "Alt-V") + newLine() +
        item("Ra~w~ message", cmRawMessage, kbCtrlU, "Ctrl-U") +
        item("Attach~m~ents...", cmAttachments, kbNoKey, "") + newLine() +
        item("~F~ind...", cmFind, kbCtrlF, "Ctrl-F") +
        item("Find ~n~ext", cmFindNext, kbCtrlL, "Ctrl-L") +
        item("Or~d~er...", cmOrder, kbNoKey, "") + newLine() + item("Sav~e~", cmSave, kbF2, "F2") +
        item("Save ~q~uoted", cmSaveQuoted, kbCtrlF2, "Ctrl-F2");
    return menu;
}

// None of these has a case in TMyApp::handleEvent; they are the framework's own window commands.
std::unique_ptr<TSubMenu> windowMenu() {
    auto menu = std::make_unique<TSubMenu>("~W~indow", kbAltW);
    *menu + item("~R~esize", cmResize, kbCtrlF5, "Ctrl-F5") + item("~Z~oom", cmZoom, kbF5, "F5") +
        item("~N~ext", cmNext, kbF6, "F6") + item("~P~revious", cmPrev, kbAltF6, "Alt-F6") +
        item("~C~lose", cmClose, kbAltF3, "Alt-F3");
    return menu;
}

// Counts the time inside something, also when it is left by an exception.
class Inside {
public:
    // A count rather than a flag, because handling nests: an inner guard goes from 1 to 2 and back
    // to 1, so the outer one still counts. The counter must outlive the guard.
    explicit Inside(int& count) : count_(count) { ++count_; }
    ~Inside() { --count_; }
    // A copy would count down a second time without having counted up.
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

private:
    int& count_;
};

} // namespace

TMyApp::TMyApp(std::unique_ptr<Platform> aPlatform)
    : TApplication(std::move(aPlatform), TProgInit{makeStatusLine, makeMenuBar, {}}) {
    freeView = insert(std::make_unique<TFree>(freeViewBounds));
    finder_ = std::make_unique<MailFinder>(*this);
}

// Defined here because the header only declares MailFinder, and unique_ptr needs the complete type
// to delete it.
TMyApp::~TMyApp() = default;

TMenuBar* TMyApp::makeMenuBar(TRect r) {
    // The lower edge is exclusive: (0,0,80,25) becomes (0,0,80,1), the top row alone.
    r.b.y = r.a.y + 1;
    auto menu = std::make_unique<TMenu>();
    *menu + fileMenu() + messagesMenu() + windowMenu();
    return std::make_unique<TMenuBar>(r, std::move(menu)).release();
}

TStatusLine* TMyApp::makeStatusLine(TRect r) {
    // Likewise (0,0,80,25) becomes (0,24,80,25), the bottom row.
    r.a.y = r.b.y - 1;
    return std::make_unique<TMyStatusLine>(r).release();
}

void TMyApp::getEvent(TEvent& event) {
    TApplication::getEvent(event);
    if (event.what == evCommand && event.message.command == cmHelp) {
        // Cleared before the help opens, so the caller's loop gets no help command afterwards,
        // even when showHelp declines to show anything.
        clearEvent(event);
        showHelp();
    }
}

void TMyApp::showHelp() {
    // The help dialog's own loop also reads through getEvent, so F1 pressed inside it comes back
    // here; the counter is then 1 and no second help opens on top.
    if (helpShown_ > 0 || deskTop == nullptr || menuBar == nullptr) {
        return;
    }
    const Inside shown(helpShown_);
    const std::string configuration =
        ConfigurationLocation::find(ProgramPath::split(executablePath())).file;
    auto help = std::make_unique<THelpWindow>(THelpWindow::boundsOn(deskTop->getExtent()),
                                              helpText(*menuBar->menu, configuration));
    executeDialog(help.release(), nullptr);
}

void TMyApp::handleEvent(TEvent& event) {
    // A loop that runs while an event is handled (a menu, a drag, a message box) is nested.
    const bool nested = handling_ > 0;
    // Counted only after `nested` was taken: the outermost event sees 0 and is not nested, while
    // an event handled inside it sees 1 and is.
    const Inside handling(handling_);
    // The base class goes first, so an event that a view has cleared is no longer a command below.
    TApplication::handleEvent(event);
    // 0 means that no timer runs, so it must not be compared as if it were a timer's id.
    if (ticks != 0 && expiredTimer(event) == ticks) {
        if (freeView != nullptr) {
            freeView->update();
        }
        // Not while a dialog or any other nested loop runs: windows may close or move on.
        if (!nested && canMoveFocus()) {
            // The cast gives null if the status line is of another class.
            followMailboxFiles(dynamic_cast<TMyStatusLine*>(statusLine));
        }
        return;
    }
    if (event.what != evCommand) {
        return;
    }
    switch (event.message.command) {
    case cmAbout:
        messageBox(aboutText(), mfInformation | mfYesButton);
        break;
    case cmOpenMailbox:
        openMailbox(*this);
        break;
    case cmSendMail:
        sendMail(*this, nullptr, nullptr);
        break;
    case cmFind:
        finder_->find(deskTop != nullptr ? deskTop->first() : nullptr);
        break;
    case cmFindNext:
        finder_->findNext(deskTop != nullptr ? deskTop->first() : nullptr);
        break;
    case cmOutgoingMail:
        TOutgoingWindow::bringUp();
        break;
    case cmOrder:
        chooseOrder(*this, deskTop != nullptr ? deskTop->first() : nullptr);
        break;
    default:
        // Leaves without the clearEvent below, so a command unknown here stays in the event.
        return;
    }
    clearEvent(event);
}

void TMyApp::idle() {
    TApplication::idle();
    followWindows();
    // Worked out anew on each idle call, so no window has to report that it came to the front or
    // left it.
    updateMessageCommands(deskTop != nullptr ? deskTop->first() : nullptr);
    TOutgoingWindow::followSendDirectory();
}

void TMyApp::followWindows() {
    if (deskTop == nullptr) {
        return;
    }
    const bool mailboxOpen = deskTop->firstThat([](TView* v) {
        return dynamic_cast<const TMessagesCollectionUser*>(v) != nullptr;
    }) != nullptr;
    if (mailboxOpen && ticks == 0) {
        // The test for 0 makes this happen once per stretch of open mailboxes; later idle calls
        // find the id set and leave the timer alone.
        ticks = setTimer(tickMs, tickMs);
    } else if (!mailboxOpen && ticks != 0) {
        killTimer(ticks);
        // Back to 0, or the next mailbox opened would get no timer.
        ticks = 0;
    }
    // The count starts at -1, which no desktop can have, so the first call with a desktop measures
    // too.
    if (deskTop->count() != windowCount_) {
        windowCount_ = deskTop->count();
        if (freeView != nullptr) {
            freeView->update();
        }
    }
}

void TMyApp::outOfMemory() {
    messageBox("Out of memory.", mfError | mfOKButton);
}

const char* aboutText() {
    // The compiler's date of this file's build: "Mmm dd yyyy".
    return "Wrenquill\ncompiled on\n" __DATE__;
}
