#pragma once

#include "tv/application.h"

#include <memory>

class MailFinder;
class TFree;
class TMenuBar;
class TStatusLine;

// The program's application: the File, Messages and Window menus, the status line, the
// free-memory figure, and the commands that belong to no window (About, Open mailbox, Send
// mail, Outgoing mail) or to whichever mailbox window is in front (Find, Find next, Order). On every
// idle call it refreshes the figure, enables the message commands that the window in front
// allows and lets the Outgoing mail window follow the send directory.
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

private:
    void showHelp();

    bool helpShown_ = false;
    std::unique_ptr<MailFinder> finder_;
};

// The About box's text: the product, "compiled on" and the build date.
const char* aboutText();
