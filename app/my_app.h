#pragma once

#include "tv/application.h"

#include <memory>

class TFree;
class TMenuBar;
class TStatusLine;

// The program's application: the File, Messages and Window menus, the status line, the
// free-memory figure, and the commands that belong to no window (About, Open mailbox, Send
// mail). On every idle call it refreshes the figure and enables the message commands that the
// window in front allows.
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
};

// The About box's text: the product, "compiled on" and the build date.
const char* aboutText();
