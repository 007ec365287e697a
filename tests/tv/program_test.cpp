/*
 * Drives the application's event loop, modal runs, dialogs and drawing against a scripted screen
 * with a fake clock, so that input, waits and painted cells can be checked exactly. A test queues
 * keys, mouse events, resizes or actions on app.screen, lets runScript, pump, execView or
 * executeDialog consume them, and then compares what was recorded. Small view classes do the
 * recording: they log which events reached them, in what order, and whether they were destroyed.
 * Input must be queued before the loop is driven, because a modal loop that finds the script empty
 * throws ScriptExhausted. Views made with new pass to the group they are inserted into, while
 * modal boxes on the stack are only borrowed for the run.
 */
#include "tests/support/app_harness.h"

#include "tv/dialog.h"
#include "tv/frame.h"
#include "tv/keys.h"
#include "tv/mem_mgr.h"
#include "tv/menu_bar.h"
#include "tv/status_line.h"
#include "tv/window.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// A view that counts what reaches it and can clear broadcasts.
class Listener : public TView {
public:
    // A plain TView does not ask for broadcasts, so the mask has to be widened or handleEvent
    // would not be called for them.
    explicit Listener(const TRect& r, bool clears = false) : TView(r), clears_(clears) {
        eventMask |= evBroadcast;
    }
    // Counts only command 300, the number the broadcast tests send, so broadcasts of the program
    // itself do not disturb the count. Clearing the event ends its delivery and marks this view as
    // the one that answered, which is what message() returns.
    void handleEvent(TEvent& event) override {
        TView::handleEvent(event);
        if (event.what == evBroadcast && event.message.command == 300) {
            ++heard;
            if (clears_) {
                clearEvent(event);
            }
        }
    }
    int heard = 0;

private:
    bool clears_;
};

// runScript gives true when the script runs out and false when the loop was ended from inside, so
// true here means that the loop was still waiting for input.
TEST(ProgramLoop, IdleRunsWhenTheQueueIsEmptyThenTheLoopBlocks) {
    TestApp app(40, 12);
    EXPECT_TRUE(app.runScript());
    EXPECT_EQ(app.idleCalls, 1);
    // Waits for input without a time out: no polling.
    EXPECT_EQ(app.screen.blockingTimeouts, (std::vector<int>{-1}));
}

// Three keys are ready before the loop starts. If idle ran between them the count would be higher
// than the single call made once the last key is handled.
TEST(ProgramLoop, IdleDoesNotRunBetweenEventsThatAreWaiting) {
    TestApp app(40, 12);
    app.screen.pushKey('a');
    app.screen.pushKey('b');
    app.screen.pushKey('c');
    EXPECT_TRUE(app.runScript());
    EXPECT_EQ(app.idleCalls, 1);
}

TEST(ProgramLoop, IdleRunsAgainEachTimeTheQueueEmpties) {
    TestApp app(40, 12);
    app.screen.pushKey('a');
    app.screen.pushAction([] {}); // the queue is empty here once
    app.screen.pushKey('b');
    // The -1 means that idle has not run yet. The first call replaces it with a count that already
    // includes that call, and later calls leave it alone.
    int idleBeforeB = -1;
    app.onIdle = [&] {
        if (idleBeforeB < 0) {
            idleBeforeB = app.idleCalls;
        }
    };
    EXPECT_TRUE(app.runScript());
    EXPECT_EQ(idleBeforeB, 1);
    EXPECT_EQ(app.idleCalls, 1);
}

TEST(ProgramLoop, QuitEndsTheLoopAndAltXQuitsByDefault) {
    TestApp app(40, 12);
    app.screen.pushKey(kbAltX);
    EXPECT_FALSE(app.runScript());
    EXPECT_EQ(app.endState, cmQuit);
}

// putEvent has room for a single event: 400 is stored, 401 takes its place before the loop reads
// it, and 400 is lost.
TEST(ProgramLoop, PutEventOverwritesAnUnreadOne) {
    TestApp app(40, 12);
    TEvent first;
    first.what = evCommand;
    first.message.command = 400;
    TEvent second = first;
    second.message.command = 401;
    app.putEvent(first);
    app.putEvent(second);
    app.pump();
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{401}));
}

// Kept events form a queue, unlike the single slot of putEvent. They are stored here in the order
// 401, 402, 400 but arrive as 400, 401, 402, since the pending slot is read before the queue.
TEST(ProgramLoop, KeptEventsComeAfterThePendingOneAndBeforeNewInput) {
    TestApp app(40, 12);
    TEvent pending;
    pending.what = evCommand;
    pending.message.command = 400;
    TEvent kept = pending;
    kept.message.command = 401;
    app.keepEvent(kept);
    // The same variable is changed and kept again, so keepEvent has to store a copy; otherwise 401
    // would not arrive.
    kept.message.command = 402;
    app.keepEvent(kept);
    app.putEvent(pending);
    app.screen.pushKey(kbAltX);
    // Alt-X, read last, ends the loop only after the three.
    EXPECT_FALSE(app.runScript());
    EXPECT_EQ(app.commands, (std::vector<std::uint16_t>{400, 401, 402}));
    // Idle ran only once all of them were handled.
    EXPECT_EQ(app.idleCalls, 0);
}

// Tracks a held button and counts the repeats it is sent.
class Repeater : public TView {
public:
    explicit Repeater(const TRect& r) : TView(r) {}
    // Leaves out TView::handleEvent, so a press goes straight into the tracking loop and nothing
    // else acts on it first.
    void handleEvent(TEvent& event) override {
        if (event.what != evMouseDown) {
            return;
        }
        // mouseEvent runs a nested wait, fetching events until a repeat arrives or the button is
        // released. The scripts that use this view queue no release, so the count of three is what
        // ends the loop.
        while (mouseEvent(event, evMouseAuto)) {
            if (++autos == 3) {
                break;
            }
        }
        clearEvent(event);
    }
    int autos = 0;
};

TEST(ProgramLoop, HeldButtonRepeatsAfterADelayThenFaster) {
    TestApp app(40, 12);
    auto* r = new Repeater(TRect(0, 5, 10, 8));
    app.insert(r);
    app.screen.pushMouseDown({2, 6});
    // Taken after the press is queued but before it is read, so the 1 ms that reading the press
    // costs is part of the measured time.
    std::uint64_t start = app.screen.clockMs();
    app.pump();
    EXPECT_EQ(r->autos, 3);
    // The first repeat waits 400 ms and the following ones 100 ms. The third repeat breaks the
    // tracking loop, so no fourth wait is recorded.
    EXPECT_EQ(app.screen.blockingTimeouts, (std::vector<int>{400, 100, 100}));
    // The fake clock ran on by each time out: one delay and two intervals (plus the press).
    EXPECT_EQ(app.screen.clockMs() - start, 400u + 100u + 100u + 1u);
}

// Keeps the ids of the timers that the program tells it of.
class TimerListener : public TView {
public:
    explicit TimerListener(const TRect& r) : TView(r) { eventMask |= evBroadcast; }
    // expiredTimer gives 0 for an event that is not about a timer, so 0 cannot serve as a timer
    // id. The event is not cleared, which leaves it to the other views as well.
    void handleEvent(TEvent& event) override {
        if (TTimerId id = TProgram::expiredTimer(event); id != 0) {
            heard.push_back(id);
        }
    }
    std::vector<TTimerId> heard;
};

TEST(ProgramTimers, IdleTellsEveryViewOfATimerThatRanOutAndTheWaitEndsForIt) {
    TestApp app(40, 12);
    auto* listener = new TimerListener(TRect(0, 5, 10, 8));
    app.deskTop->insert(listener);
    std::uint64_t start = app.screen.clockMs();
    TTimerId once = app.setTimer(300);
    TTimerId often = app.setTimer(1000, 1000);
    // The waits that elapse add up to 300 + 700 + 1000 = 2000 ms. The next would reach 3000, past
    // the limit of 2500, so the script ends there: its time out is recorded, but the clock stays
    // at 2000.
    app.screen.idleLimitMs = 2500;
    EXPECT_TRUE(app.runScript());
    // Waits end at 300, 1000 and 2000; the wait after them would outlast the script.
    EXPECT_EQ(app.screen.blockingTimeouts, (std::vector<int>{300, 700, 1000, 1000}));
    // The first timer has no period and is heard once. The second repeats every 1000 ms and is
    // heard at 1000 and at 2000.
    EXPECT_EQ(listener->heard, (std::vector<TTimerId>{once, often, often}));
    EXPECT_EQ(app.screen.clockMs() - start, 2000u);
}

TEST(ProgramTimers, WithoutTimersTheLoopWaitsForInputAlone) {
    TestApp app(40, 12);
    TTimerId id = app.setTimer(500, 500);
    // With its only timer removed the loop has no deadline left, so the recorded wait must be -1
    // and not 500.
    app.killTimer(id);
    app.screen.pushKey('a');
    EXPECT_TRUE(app.runScript());
    EXPECT_EQ(app.screen.blockingTimeouts, (std::vector<int>{-1}));
    // Only the expired-timer broadcast names a timer.
    TEvent key = MemoryPlatform::keyEvent('a');
    EXPECT_EQ(TProgram::expiredTimer(key), 0u);
}

// The timer's deadline falls inside the 400 ms repeat delay, so the two compete for the same wait.
TEST(ProgramTimers, AHeldButtonStillRepeatsWhileATimerRuns) {
    TestApp app(40, 12);
    auto* r = new Repeater(TRect(0, 5, 10, 8));
    app.insert(r);
    auto* listener = new TimerListener(TRect(20, 5, 30, 8));
    app.insert(listener);
    TTimerId id = app.setTimer(250);
    app.screen.pushMouseDown({2, 6});
    app.pump();
    EXPECT_EQ(r->autos, 3);
    // The timer cut the first delay short; the repeats follow it.
    EXPECT_EQ(app.screen.blockingTimeouts, (std::vector<int>{249, 400, 100, 100}));
    // The tracking loop had control while the timer ran out. After another round of the main loop
    // the listener must have heard of it exactly once.
    app.screen.pushKey('x');
    app.pump();
    EXPECT_EQ(listener->heard, (std::vector<TTimerId>{id}));
}

TEST(ProgramBroadcast, ReachesEveryViewHiddenAndDisabledOnes) {
    TestApp app(40, 12);
    auto* a = new Listener(TRect(0, 0, 5, 5));
    auto* b = new Listener(TRect(5, 0, 10, 5));
    auto* c = new Listener(TRect(10, 0, 15, 5));
    auto* w = new TWindow(TRect(0, 0, 30, 10), "", wnNoNumber);
    w->insert(a);
    w->insert(b);
    w->insert(c);
    app.insertWindow(w);
    b->hide();
    c->setState(sfDisabled, true);
    // message gives a null pointer because none of the three listeners clears the event. That is
    // also why one broadcast can reach them all.
    EXPECT_EQ(message(TProgram::deskTop, evBroadcast, 300, nullptr), nullptr);
    EXPECT_EQ(a->heard, 1);
    EXPECT_EQ(b->heard, 1);
    EXPECT_EQ(c->heard, 1);
}

TEST(ProgramBroadcast, StopsAtTheViewThatClearsItAndMessageReturnsThatView) {
    TestApp app(40, 12);
    // A view inserted later lies in front of the earlier ones, so the insertion order back,
    // middle, front is the reverse of the order in which they hear the broadcast.
    auto* back = new Listener(TRect(0, 0, 5, 5));
    auto* middle = new Listener(TRect(0, 0, 5, 5), true);
    auto* front = new Listener(TRect(0, 0, 5, 5));
    app.insert(back);
    app.insert(middle);
    app.insert(front);
    // Front to back: front, middle (clears), and back never hears it.
    EXPECT_EQ(message(&app, evBroadcast, 300, nullptr), middle);
    EXPECT_EQ(front->heard, 1);
    EXPECT_EQ(middle->heard, 1);
    EXPECT_EQ(back->heard, 0);
}

TEST(ProgramCommands, ChangedSetIsBroadcastOnceOnIdle) {
    TestApp app(40, 12);
    // Counts the notices that the command set changed, which idle sends. Being inserted directly
    // into the application, it hears them without a window.
    struct Counter : TView {
        Counter() : TView(TRect(0, 0, 1, 1)) { eventMask |= evBroadcast; }
        void handleEvent(TEvent& e) override {
            if (e.what == evBroadcast && e.message.command == cmCommandSetChanged) {
                ++count;
            }
        }
        int count = 0;
    };
    auto* counter = new Counter;
    app.insert(counter);
    app.idle();
    EXPECT_EQ(counter->count, 0);
    // Two changes before the next idle must give one notice: the first idle sends it, and the
    // second finds nothing new.
    TView::disableCommand(250);
    TView::disableCommand(251);
    app.idle();
    app.idle();
    EXPECT_EQ(counter->count, 1);
    TView::disableCommand(250); // already off: no change
    app.idle();
    EXPECT_EQ(counter->count, 1);
    EXPECT_FALSE(TView::commandEnabled(250));
    EXPECT_TRUE(TView::commandEnabled(1000)); // beyond 255 always on
    TView::disableCommand(1000);
    EXPECT_TRUE(TView::commandEnabled(1000));
}

// A modal group that ends on a key and can refuse to close.
class ModalBox : public TGroup {
public:
    explicit ModalBox(const TRect& r) : TGroup(r) {}
    // The group's own views get the event first. endModal only asks for the end; the modal loop
    // then calls valid with that code and goes on if it is refused. Keys and commands are cleared
    // after recording, so they go no further than the box.
    void handleEvent(TEvent& event) override {
        TGroup::handleEvent(event);
        if (event.what == evKeyDown) {
            keys.push_back(event.keyDown.keyCode);
            if (event.keyDown.keyCode == kbEnter) {
                endModal(cmOK);
            }
            if (event.keyDown.keyCode == kbEsc) {
                endModal(cmCancel);
            }
            clearEvent(event);
        } else if (event.what == evCommand) {
            commands.push_back(event.message.command);
            clearEvent(event);
        }
    }
    // Refuses cmOK alone, and only while allowOK is false. A cancel is accepted in either case, so
    // Esc can end the box.
    bool valid(std::uint16_t command) override { return command != cmOK || allowOK; }
    std::vector<std::uint16_t> keys;
    std::vector<std::uint16_t> commands;
    bool allowOK = true;
};

TEST(ProgramModal, ExecViewRunsItsOwnLoopAndReturnsTheEndCode) {
    TestApp app(40, 12);
    ModalBox box(TRect(5, 3, 25, 8));
    app.screen.pushKey('x');
    app.screen.pushKey(kbEnter);
    app.screen.pushKey('y'); // after the box: to the application
    // The box takes 'x' and Enter and the run ends there, which leaves 'y' unread in the script.
    // If the box saw it, keys would hold a third entry.
    std::uint16_t result = app.execView(&box);
    EXPECT_EQ(result, cmOK);
    EXPECT_EQ(box.keys, (std::vector<std::uint16_t>{'x', kbEnter}));
    EXPECT_EQ(box.owner, nullptr); // inserted for the run only
    EXPECT_FALSE(box.getState(sfModal));
}

TEST(ProgramModal, ClicksOutsideTheModalViewDoNothing) {
    TestApp app(40, 12);
    auto* w = new TWindow(TRect(20, 2, 40, 9), "", wnNoNumber);
    app.insertWindow(w);
    ModalBox box(TRect(0, 1, 10, 5));
    app.screen.pushClick({30, 6}); // on the window
    app.screen.pushKey(kbAltF3);   // the window's close key reaches only the box
    app.screen.pushKey(kbEsc);
    EXPECT_EQ(app.execView(&box), cmCancel);
    // The two views are the desktop's background and the window. The close command was recorded by
    // the box and did not reach the window, which would have closed and left a count of 1.
    EXPECT_EQ(TProgram::deskTop->count(), 2);
    EXPECT_EQ(box.commands, (std::vector<std::uint16_t>{cmClose}));
}

TEST(ProgramModal, InvalidEndKeepsTheLoopRunning) {
    TestApp app(40, 12);
    ModalBox box(TRect(5, 3, 25, 8));
    box.allowOK = false;
    app.screen.pushKey(kbEnter);
    // An action runs when the script comes to it, after the first Enter was refused. The 'z' then
    // shows that the loop is still feeding the box, and the second Enter ends it.
    app.screen.pushAction([&] { box.allowOK = true; });
    app.screen.pushKey('z');
    app.screen.pushKey(kbEnter);
    EXPECT_EQ(app.execView(&box), cmOK);
    EXPECT_EQ(box.keys, (std::vector<std::uint16_t>{kbEnter, 'z', kbEnter}));
}

TEST(ProgramModal, CommandSetIsRestoredAfterTheRun) {
    TestApp app(40, 12);
    TView::disableCommand(240);
    ModalBox box(TRect(5, 3, 25, 8));
    // Both changes happen while the box is running. The set from before the run, with 240 off and
    // 241 on, must replace them when execView returns, so each of the two commands flips back.
    app.screen.pushAction([] {
        TView::enableCommand(240);
        TView::disableCommand(241);
    });
    app.screen.pushKey(kbEnter);
    app.execView(&box);
    EXPECT_FALSE(TView::commandEnabled(240));
    EXPECT_TRUE(TView::commandEnabled(241));
}

TEST(ProgramModal, StatusLineKeysWorkInsideTheModalView) {
    TestApp app(40, 12);
    ModalBox box(TRect(5, 3, 25, 8));
    // The box clears cmQuit after recording it, so the application does not end, and the run goes
    // on until Esc gives cmCancel.
    app.screen.pushKey(kbAltX); // the status line makes it cmQuit, delivered to the box
    app.screen.pushKey(kbEsc);
    EXPECT_EQ(app.execView(&box), cmCancel);
    EXPECT_EQ(box.commands, (std::vector<std::uint16_t>{cmQuit}));
}

// No input is queued, so the loop throws at once. The box lives on the stack and must be taken out
// of its owner on the way, or the application would keep a pointer to a destroyed view.
TEST(ProgramModal, ExceptionLeavingTheLoopStillRestores) {
    TestApp app(40, 12);
    ModalBox box(TRect(5, 3, 25, 8));
    EXPECT_THROW(app.execView(&box), MemoryPlatform::ScriptExhausted);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(TView::theTopView, nullptr);
}

// The window that was in front before a modal dialog, on the desktop or on the program (as
// message boxes run), is the selected, active and focused one again afterwards, with its
// double frame and its window commands.
TEST(ProgramModal, TheWindowUnderADialogIsSelectedAndActiveAgainAfterIt) {
    TestApp app(80, 25);
    auto* behind = new TWindow(TRect(40, 2, 70, 12), "Behind", 2);
    auto* front = new TWindow(TRect(2, 2, 32, 12), "Front", 1);
    app.insertWindow(behind);
    app.insertWindow(front);
    // The casts give both hosts the common type that the braced list needs. The second round runs
    // with the same windows, so it also starts from the state that the first one left.
    for (TGroup* host : {static_cast<TGroup*>(TProgram::deskTop), static_cast<TGroup*>(&app)}) {
        SCOPED_TRACE(host == &app ? "on the program" : "on the desktop");
        TDialog dialog(TRect(20, 5, 60, 14), "Dialog");
        app.screen.pushKey(kbEsc);
        EXPECT_EQ(host->execView(&dialog), cmCancel);
        app.pump();
        EXPECT_EQ(TProgram::deskTop->current, front);
        EXPECT_EQ(TProgram::application->current, TProgram::deskTop);
        for (std::uint16_t flag : {sfSelected, sfActive, sfFocused}) {
            EXPECT_TRUE(front->getState(flag)) << "state " << flag;
        }
        EXPECT_FALSE(behind->getState(sfActive));
        EXPECT_TRUE(TView::commandEnabled(cmClose));
        // The windows start at desktop row 2, which is screen row 3 below the menu bar. The double
        // corner at column 2 belongs to the active front window, the single one at column 40 to
        // the other.
        EXPECT_EQ(app.screen.rowText(3, 2, 2), "╔═");
        EXPECT_EQ(app.screen.rowText(3, 40, 2), "┌─");
    }
}

// A view whose destruction is seen and whose validity is chosen.
class Probe : public TView {
public:
    // The flag is held by reference, because it is read after the probe itself is gone. It must
    // therefore outlive the probe.
    Probe(bool ok, bool& destroyed) : TView(TRect(0, 0, 5, 5)), ok_(ok), destroyed_(destroyed) {}
    ~Probe() override { destroyed_ = true; }
    // Only cmValid, the question that validView asks, depends on ok_; other commands are accepted.
    bool valid(std::uint16_t command) override { return command != cmValid || ok_; }

private:
    bool ok_;
    bool& destroyed_;
};

TEST(ProgramValidView, ValidViewPassesThrough) {
    TestApp app(40, 12);
    bool destroyed = false;
    // validView hands a valid view back without taking it over, so the pointer here still has to
    // delete the probe. A raw new would leak it.
    auto p = std::make_unique<Probe>(true, destroyed);
    EXPECT_EQ(app.validView(p.get()), p.get());
    EXPECT_FALSE(destroyed);
}

TEST(ProgramValidView, InvalidViewIsDestroyedSilently) {
    TestApp app(40, 12);
    bool destroyed = false;
    // The probe is given as a raw pointer because validView deletes a refused one; a smart pointer
    // that kept it would delete it twice. A refusal by the view itself must not count as a lack of
    // memory.
    EXPECT_EQ(app.validView(new Probe(false, destroyed)), nullptr);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(app.outOfMemoryCalls, 0);
}

TEST(ProgramValidView, AViewTheCallerKeepsComesBackOrIsDestroyed) {
    TestApp app(40, 12);
    bool kept = false;
    auto valid = std::make_unique<Probe>(true, kept);
    // The address is noted before the move, since the moved unique_ptr is empty afterwards and
    // could not be compared.
    const Probe* given = valid.get();
    std::unique_ptr<Probe> back = app.validView(std::move(valid));
    EXPECT_EQ(back.get(), given);
    EXPECT_FALSE(kept);
    bool destroyed = false;
    EXPECT_EQ(app.validView(std::make_unique<Probe>(false, destroyed)), nullptr);
    EXPECT_TRUE(destroyed);
}

TEST(ProgramValidView, LowMemoryDestroysTheViewAndCallsOutOfMemory) {
    TestApp app(40, 12);
    // Setting up the pool also installs the new-handler that is fetched next. Without a pool there
    // would be nothing for the handler to give back and lowMemory would not turn true.
    TVMemMgr::resizeSafetyPool(TVMemMgr::defaultSafetyPoolSize);
    std::new_handler handler = std::get_new_handler();
    ASSERT_NE(handler, nullptr);
    handler(); // what a failed allocation does: the pool is given back
    ASSERT_TRUE(lowMemory());
    bool destroyed = false;
    // This probe would pass its own check, so its destruction and the null result can come only
    // from the low memory state.
    EXPECT_EQ(app.validView(new Probe(true, destroyed)), nullptr);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(app.outOfMemoryCalls, 1);
    // Idle makes the pool again.
    app.idle();
    EXPECT_FALSE(lowMemory());
    auto* w = new TWindow(TRect(0, 0, 20, 8), "", wnNoNumber);
    EXPECT_EQ(app.insertWindow(w), w);
}

TEST(ProgramResize, ScreenChangeResizesDesktopMenuBarAndStatusLine) {
    TestApp app(80, 25);
    auto* w = new TWindow(TRect(0, 0, 40, 10), "", wnNoNumber);
    app.insertWindow(w);
    app.screen.pushResize(100, 30);
    app.pump();
    EXPECT_EQ(app.getBounds(), TRect(0, 0, 100, 30));
    // The menu bar takes row 0 and the status line the last row, 29, which leaves rows 1 to 28 of
    // the new 30 to the desktop.
    EXPECT_EQ(TProgram::deskTop->getBounds(), TRect(0, 1, 100, 29));
    EXPECT_EQ(TProgram::menuBar->getBounds(), TRect(0, 0, 100, 1));
    EXPECT_EQ(TProgram::statusLine->getBounds(), TRect(0, 29, 100, 30));
    EXPECT_EQ(app.screen.rowText(29, 0, 12), " Alt-X Exit ");
    EXPECT_EQ(app.screen.rowText(28, 96, 4), "░░░░");
    // Windows scale with the desktop.
    EXPECT_EQ(w->size.x, 50);
}

TEST(ProgramResize, WindowEdgesScaleWithTheDesktopAndTheWindowsInsideFollow) {
    TestApp app(80, 25);
    auto* w = new TWindow(TRect(10, 5, 40, 15), "", wnNoNumber);
    auto* inside = new TView(TRect(1, 1, 29, 9));
    // Only the right and bottom edges follow the window; the left and top ones stay at 1, 1.
    inside->growMode = gfGrowHiX | gfGrowHiY;
    w->insert(inside);
    app.insertWindow(w);
    app.screen.pushResize(120, 35);
    app.pump();
    // Desktop 80 x 23 becomes 120 x 33: x * 1.5 and y * 33 / 23, rounded.
    EXPECT_EQ(w->getBounds(), TRect(15, 7, 60, 22));
    EXPECT_EQ(w->frame->getBounds(), TRect(0, 0, 45, 15));
    EXPECT_EQ(inside->getBounds(), TRect(1, 1, 44, 14));
}

TEST(ProgramFocus, TabOrderFollowsInsertionOrder) {
    TestApp app(40, 12);
    TGroup g(TRect(0, 0, 20, 5));
    auto* first = new TView(TRect(0, 0, 1, 1));
    auto* second = new TView(TRect(1, 0, 2, 1));
    auto* third = new TView(TRect(2, 0, 3, 1));
    for (TView* v : {first, second, third}) {
        // Without ofSelectable a view does not become current on insertion, and selectNext passes
        // over it.
        v->options |= ofSelectable;
        g.insert(v);
    }
    EXPECT_EQ(g.current, third); // the newest one
    // False steps forward in insertion order and true steps back; both wrap at the ends.
    g.selectNext(false);
    EXPECT_EQ(g.current, first); // wraps round to the first inserted
    g.selectNext(false);
    EXPECT_EQ(g.current, second);
    second->setState(sfDisabled, true);
    g.selectNext(true);
    EXPECT_EQ(g.current, first);
    g.selectNext(true);
    EXPECT_EQ(g.current, third); // the disabled one is skipped
}

} // namespace

namespace {

TEST(ProgramLoop, MoveWithoutAButtonStopsTheRepeat) {
    TestApp app(40, 12);
    app.screen.pushMouseDown({2, 6});
    // The button state is 0 although no release was queued, as when the release went unnoticed.
    // The move alone has to end the held state.
    app.screen.pushMouseMove({3, 6}, 0);
    // Were it still repeating, the loop would idle on and on; end that as a failure.
    app.onIdle = [&] {
        if (app.idleCalls > 5) {
            throw std::runtime_error("the button is still taken as held");
        }
    };
    EXPECT_TRUE(app.runScript());
    // After the buttonless move the loop blocks again without a time out.
    ASSERT_FALSE(app.screen.blockingTimeouts.empty());
    EXPECT_EQ(app.screen.blockingTimeouts.back(), -1);
    EXPECT_EQ(app.screen.blockingTimeouts.size(), 1u);
}

} // namespace

namespace {

// Keeps, in order, the name of every view that saw a key, and which phase it was in.
struct PhaseLog {
    std::vector<std::string> seen;
};

class PhaseView : public TView {
public:
    // The log is shared by reference, so several views append to one list and their order in it is
    // the order of delivery.
    PhaseView(const TRect& r, std::string name, std::uint16_t opts, PhaseLog& log)
        : TView(r), name_(std::move(name)), log_(log) {
        options |= opts;
    }
    // Records the key but does not clear it, so the same key goes on to the later phases and the
    // other views.
    void handleEvent(TEvent& event) override {
        TView::handleEvent(event);
        if (event.what == evKeyDown) {
            log_.seen.push_back(name_);
        }
    }

private:
    std::string name_;
    PhaseLog& log_;
};

TEST(ProgramRouting, FocusedEventsGoPreProcessThenFocusedThenPostProcess) {
    TestApp app(40, 12);
    PhaseLog log;
    auto* w = new TWindow(TRect(0, 0, 30, 10), "", wnNoNumber);
    w->insert(new PhaseView(TRect(1, 1, 2, 2), "post", ofPostProcess, log));
    w->insert(new PhaseView(TRect(2, 1, 3, 2), "focused", ofSelectable, log));
    w->insert(new PhaseView(TRect(3, 1, 4, 2), "pre", ofPreProcess, log));
    app.insertWindow(w);
    app.screen.pushKey('k');
    app.pump();
    EXPECT_EQ(log.seen, (std::vector<std::string>{"pre", "focused", "post"}));
}

// One key gives three calls of the same view, one in each phase. A view with both options
// therefore has to clear a key it acts on, or it would act again in the next phase.
TEST(ProgramRouting, FocusedViewWithBothOptionsSeesAKeyThreeTimes) {
    TestApp app(40, 12);
    PhaseLog log;
    auto* w = new TWindow(TRect(0, 0, 30, 10), "", wnNoNumber);
    w->insert(new PhaseView(TRect(1, 1, 2, 2), "button",
                            ofSelectable | ofPreProcess | ofPostProcess, log));
    app.insertWindow(w);
    app.screen.pushKey('k');
    app.pump();
    EXPECT_EQ(log.seen, (std::vector<std::string>{"button", "button", "button"}));
}

// Keeps the name of every view that saw a key or a command, and of those that saw a broadcast.
class EventView : public PhaseView {
public:
    using PhaseView::PhaseView;
    // A command leaves its number in commands but no name in the log, because PhaseView logs key
    // presses only. Broadcasts are counted and not passed on to the base classes.
    void handleEvent(TEvent& event) override {
        if (event.what == evCommand) {
            PhaseView::handleEvent(event);
            commands.push_back(event.message.command);
        } else if (event.what == evBroadcast) {
            ++broadcasts;
        } else {
            PhaseView::handleEvent(event);
        }
    }
    std::vector<std::uint16_t> commands;
    int broadcasts = 0;
};

TEST(ProgramRouting, ADisabledViewGetsNoKeyOrCommandInAnyPhase) {
    TestApp app(40, 12);
    PhaseLog log;
    auto* w = new TWindow(TRect(0, 0, 30, 10), "", wnNoNumber);
    auto* post = new EventView(TRect(1, 1, 2, 2), "post", ofPostProcess, log);
    auto* pre = new EventView(TRect(3, 1, 4, 2), "pre", ofPreProcess, log);
    auto* focused = new EventView(TRect(2, 1, 3, 2), "focused",
                                  ofSelectable | ofPreProcess | ofPostProcess, log);
    for (EventView* v : {post, focused, pre}) {
        // Broadcasts are needed as a control: they show that a disabled view is still in the
        // window and reachable, so an empty key log is due to its state.
        v->eventMask |= evBroadcast;
        w->insert(v);
    }
    app.insertWindow(w);
    ASSERT_EQ(w->current, focused);
    // Clears only the shared log. The views' own commands and broadcasts add up over calls, so
    // they are reset by hand between the two rounds.
    auto send = [&] {
        log.seen.clear();
        app.screen.pushKey('k');
        app.screen.pushCommand(250);
        app.pump();
        // Sent straight to the window rather than through the loop, so it is delivered before send
        // returns.
        message(w, evBroadcast, 251, nullptr);
    };
    send();
    // Enabled, each sees them, the focused one in all three phases.
    ASSERT_EQ(log.seen, (std::vector<std::string>{"pre", "focused", "focused", "focused", "post"}));
    ASSERT_EQ(focused->commands, (std::vector<std::uint16_t>{250, 250, 250}));
    ASSERT_EQ(pre->commands, std::vector<std::uint16_t>{250});
    ASSERT_EQ(post->commands, std::vector<std::uint16_t>{250});
    for (EventView* v : {post, focused, pre}) {
        v->setState(sfDisabled, true);
        v->commands.clear();
        v->broadcasts = 0;
    }
    // Disabled after it was focused: it is still the current view, and gets nothing either.
    ASSERT_EQ(w->current, focused);
    send();
    EXPECT_EQ(log.seen, std::vector<std::string>{});
    for (EventView* v : {post, focused, pre}) {
        EXPECT_EQ(v->commands, std::vector<std::uint16_t>{});
        // Broadcasts still reach disabled views.
        EXPECT_EQ(v->broadcasts, 1);
    }
}

// Counts the mouse presses that reach it.
class PressCounter : public TView {
public:
    explicit PressCounter(const TRect& r) : TView(r) {}
    // Clears the press after counting it, so that one press cannot be counted by two views.
    void handleEvent(TEvent& event) override {
        if (event.what == evMouseDown) {
            ++presses;
            clearEvent(event);
        }
    }
    int presses = 0;
};

TEST(ProgramRouting, PressOnADisabledViewIsDroppedNotPassedToTheViewBehind) {
    TestApp app(40, 12);
    auto* w = new TWindow(TRect(0, 0, 30, 10), "", wnNoNumber);
    auto* behind = new PressCounter(TRect(1, 1, 10, 5));
    auto* front = new PressCounter(TRect(1, 1, 10, 5));
    w->insert(behind);
    w->insert(front);
    app.insertWindow(w);
    front->setState(sfDisabled, true);
    app.screen.pushClick({3, 3}); // window row 2, column 3: inside both
    app.pump();
    EXPECT_EQ(front->presses, 0);
    EXPECT_EQ(behind->presses, 0);
    // The same click on the enabled view is the counter-check: it proves that the position does
    // hit the front view, so the earlier zero was caused by the disabled state.
    front->setState(sfDisabled, false);
    app.screen.pushClick({3, 3});
    app.pump();
    EXPECT_EQ(front->presses, 1);
    EXPECT_EQ(behind->presses, 0);
}

TEST(ProgramDrawing, ScreenWiderThanADrawBufferIsDrawnSafely) {
    // The desktop is 88 cells wider than one draw buffer can hold. The rows below are read at the
    // left edge and at the last two cells that the buffer covers.
    TestApp app(TDrawBuffer::maxViewWidth + 88, 10);
    app.flushScreen();
    EXPECT_EQ(app.screen.rowText(1, 0, 3), "░░░");
    EXPECT_EQ(app.screen.rowText(1, TDrawBuffer::maxViewWidth - 2, 2), "░░");
    EXPECT_EQ(app.screen.rowText(9, 0, 11), " Alt-X Exit");
}

TEST(ProgramCursor, FocusedViewShowsItsCursorOnlyWhereNothingCoversIt) {
    TestApp app(40, 12);
    auto* w = new TWindow(TRect(5, 3, 30, 10), "", wnNoNumber);
    auto* field = new TView(TRect(1, 1, 20, 3));
    field->options |= ofSelectable;
    w->insert(field);
    app.insertWindow(w);
    field->setCursor(2, 1);
    field->showCursor();
    app.flushScreen();
    // Window at (5, 3) of the desktop, one row down on the screen; the view one cell in.
    EXPECT_TRUE(app.screen.cursorVisible());
    // Column 5 + 1 + 2 = 8, from window, field and cursor. Row 1 + 3 + 1 + 1 = 6, where the first
    // 1 is the menu bar.
    EXPECT_EQ(app.screen.cursorPosition(), (TPoint{8, 6}));
    EXPECT_FALSE(app.screen.cursorBlock());
    field->blockCursor();
    app.flushScreen();
    EXPECT_TRUE(app.screen.cursorBlock());

    // A view in front of the window over that cell hides it, though the field keeps the focus.
    auto* cover = new TView(TRect(7, 4, 9, 6));
    TProgram::deskTop->insert(cover);
    ASSERT_EQ(TProgram::deskTop->current, w);
    app.flushScreen();
    EXPECT_FALSE(app.screen.cursorVisible());
    TProgram::deskTop->destroy(cover);
    app.flushScreen();
    EXPECT_TRUE(app.screen.cursorVisible());

    // The field runs from column 1 to 20 and is 19 cells wide, so its own columns are 0 to 18 and
    // 19 is the first one outside.
    field->setCursor(19, 1); // outside the view
    app.flushScreen();
    EXPECT_FALSE(app.screen.cursorVisible());
    field->setCursor(2, 1);
    field->hideCursor();
    app.flushScreen();
    EXPECT_FALSE(app.screen.cursorVisible());
}

// A modal box with one number of data: Enter adds one and ends with OK, Esc adds one and
// ends with Cancel, 't' throws.
class DataBox : public TGroup {
public:
    explicit DataBox(bool& destroyed) : TGroup(TRect(5, 5, 25, 10)), destroyed_(destroyed) {}
    ~DataBox() override { destroyed_ = true; }
    std::size_t dataSize() override { return sizeof(int); }
    void setData(void* record) override { value = *static_cast<int*>(record); }
    void getData(void* record) override { *static_cast<int*>(record) = value; }
    // The throw comes before the value changes and before endModal, so the exception leaves in the
    // middle of the modal run. Of the other keys Enter alone gives cmOK; Esc or any other key
    // cancels.
    void handleEvent(TEvent& event) override {
        TGroup::handleEvent(event);
        if (event.what != evKeyDown) {
            return;
        }
        if (event.keyDown.charCode == 't') {
            throw std::runtime_error("from the box");
        }
        ++value;
        endModal(event.keyDown.keyCode == kbEnter ? cmOK : cmCancel);
        clearEvent(event);
    }
    int value = 0;

private:
    bool& destroyed_;
};

TEST(ProgramDialog, DataGoesInAndComesBackUnlessCancelled) {
    TestApp app(40, 12);
    bool destroyed = false;
    int data = 41;
    TGroup* host = nullptr;
    auto* box = new DataBox(destroyed);
    // The owner is read while the box is running, because executeDialog has deleted the box by the
    // time it returns.
    app.screen.pushAction([&] { host = box->owner; });
    app.screen.pushKey(kbEnter);
    EXPECT_EQ(app.executeDialog(box, &data), cmOK);
    // The 41 is copied into the box, Enter raises it to 42, and the OK result copies it back.
    EXPECT_EQ(data, 42);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(host, static_cast<TGroup*>(TProgram::deskTop)); // it ran on the desktop

    destroyed = false;
    app.screen.pushKey(kbEsc);
    // The box receives 42 and Esc raises its own value to 43, but a cancelled run leaves the
    // caller's data as it was.
    EXPECT_EQ(app.executeDialog(new DataBox(destroyed), &data), cmCancel);
    EXPECT_EQ(data, 42); // not copied back
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(TProgram::deskTop->count(), 1);
}

TEST(ProgramDialog, RefusedByTheValidViewCheckItIsDestroyedAndGivesCancel) {
    TestApp app(40, 12);
    struct Refusing : DataBox {
        using DataBox::DataBox;
        // Fails just the check made before the dialog is run, so the refusal happens before any
        // modal loop starts.
        bool valid(std::uint16_t command) override { return command != cmValid; }
    };
    bool destroyed = false;
    int data = 7;
    // No key is queued, so a loop that did start would end in ScriptExhausted. Getting cmCancel as
    // a normal result shows that the box was not run.
    EXPECT_EQ(app.executeDialog(new Refusing(destroyed), &data), cmCancel);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(data, 7);
    EXPECT_EQ(app.screen.pendingEvents(), 0u);
}

TEST(ProgramDialog, ExceptionFromTheDialogStillDestroysIt) {
    TestApp app(40, 12);
    bool destroyed = false;
    app.screen.pushKey('t');
    EXPECT_THROW(app.executeDialog(new DataBox(destroyed), nullptr), std::runtime_error);
    EXPECT_TRUE(destroyed);
    // Only the background remains, so the box was also taken off the desktop before it was
    // deleted.
    EXPECT_EQ(TProgram::deskTop->count(), 1);
}

} // namespace
