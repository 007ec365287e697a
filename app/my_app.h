#pragma once

#include "tv/application.h"

#include <memory>

class MailFinder;
class TFree;
class TMenuBar;
class TStatusLine;

// The program's application: the File, Messages and Window menus, the status line, the
// free-memory figure, and the commands that belong to no window (About, Open mailbox, Send
// mail, Outgoing mail) or to whichever mailbox window is in front (Find, Find next, Order). On
// every idle call it enables the message commands that the window in front allows and lets the
// Outgoing mail window follow the send directory. While a mailbox is open it wakes once a
// second (the timer `ticks`), and then measures the free memory again (also whenever a window
// opens or closes) and, unless a dialog or another loop inside an event's handling runs, looks
// at the files of the open mailboxes, whose windows follow them.
class TMyApp : public TApplication {
public:
    explicit TMyApp(std::unique_ptr<Platform> aPlatform);
    ~TMyApp() override;

    // F1 (the help command) shows the help from any loop, a dialog's or a menu's too.
    void getEvent(TEvent& event) override;
    void handleEvent(TEvent& event) override;
    void idle() override;
    void outOfMemory() override;

    static TMenuBar* makeMenuBar(TRect r);
    static TStatusLine* makeStatusLine(TRect r);

    // Not owned: a subview of the application.
    TFree* freeView = nullptr;
    // The once-a-second timer while a mailbox is open, else 0.
    TTimerId ticks = 0;

private:
    void showHelp();
    // Sets or kills the timer as mailboxes open and close, and measures the free memory
    // again when the windows changed.
    void followWindows();

    int helpShown_ = 0;
    // Above 0 while an event is handled.
    int handling_ = 0;
    std::unique_ptr<MailFinder> finder_;
    int windowCount_ = -1;
};

// The About box's text: the product, "compiled on" and the build date.
const char* aboutText();
