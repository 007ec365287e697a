#pragma once

#include "tv/group.h"
#include "tv/platform/platform.h"
#include "tv/prog_init.h"
#include "tv/timer_queue.h"

#include <deque>
#include <memory>

class TDesktop;
class TMenuBar;
class TStatusLine;
class TWindow;

// Application palettes (TProgram::appPalette)
constexpr int apColor = 0;
constexpr int apBlackWhite = 1;
constexpr int apMonochrome = 2;

// The outermost group: the whole screen with the desktop, the status line and the menu bar.
// It takes events from the platform, runs idle when none is waiting, and owns the event loop
// in which every modal view runs.
class TProgram : public TGroup {
public:
    explicit TProgram(std::unique_ptr<Platform> aPlatform, TProgInit init = {});
    ~TProgram() override;

    // Not while a modal view other than the program runs.
    bool canMoveFocus();
    // Runs a dialog modally on the desktop, with data copied in first and, unless the result
    // is Cancel, copied back out. The dialog is destroyed.
    virtual std::uint16_t executeDialog(TView* dialog, void* data);
    void getEvent(TEvent& event) override;
    void putEvent(TEvent& event) override;
    // Keeps an event that came while the program was busy and read input itself: the kept
    // events are handed out after the pending one, in the order kept, before any new input.
    void keepEvent(const TEvent& event);
    bool eventAvail() override;
    void handleEvent(TEvent& event) override;
    const TPalette& getPalette() const override;
    virtual void idle();
    virtual void outOfMemory();
    virtual void run();
    // Puts a window on the desktop after the valid-view check; null when it was refused.
    TWindow* insertWindow(TWindow* window);
    // The valid-view check: null (and the view destroyed) when memory is low or the view is
    // not valid; on low memory outOfMemory() is called.
    TView* validView(TView* p);
    // The same check for a view that the caller keeps (a dialog whose data is read after it
    // ran): the view back, or null when it failed.
    template <typename View>
    std::unique_ptr<View> validView(std::unique_ptr<View> p) {
        return std::unique_ptr<View>(static_cast<View*>(validView(p.release())));
    }
    void shutDown() override;
    // Brings the whole program to the screen's current size.
    void setScreenSize();
    // Sends the changed cells and the cursor to the terminal.
    void flushScreen();

    // A timer that runs out after timeoutMs and then every periodMs when that is positive.
    // Idle tells every view of each timer that ran out, by an evBroadcast of cmTimerExpired;
    // while a timer is set, waiting for input ends when the next one runs out, and without
    // one the program waits for input alone.
    TTimerId setTimer(std::uint32_t timeoutMs, std::int32_t periodMs = -1);
    void killTimer(TTimerId id);
    // The timer that event tells of as run out, or 0.
    static TTimerId expiredTimer(const TEvent& event);

    Platform& platform() { return *platform_; }
    bool isScreenRoot() const override { return true; }

    static TStatusLine* initStatusLine(TRect r);
    static TMenuBar* initMenuBar(TRect r);
    static TDesktop* initDeskTop(TRect r);

    static TProgram* application;
    static TStatusLine* statusLine;
    static TMenuBar* menuBar;
    static TDesktop* deskTop;
    static int appPalette;

    // Mouse auto-repeat while a button is held: first delay, then the interval.
    static constexpr int repeatDelayMs = 400;
    static constexpr int repeatIntervalMs = 100;

protected:
    void propagate(const TRect& area) override;

private:
    bool nextPlatformEvent(TEvent& event, int timeoutMs);
    void fireTimers();
    void trackMouse(const TEvent& event);
    void updateCursor();

    std::unique_ptr<Platform> platform_;
    TEvent pending_;
    std::deque<TEvent> kept_;
    bool mouseHeld_ = false;
    TEvent lastMouse_;
    std::uint64_t heldSinceMs_ = 0;
    bool repeating_ = false;
    TTimerQueue timers_;
};
