// Waiting for a long Find: the box after half a second, what stops the search, and the keys
// and clicks kept for after it. A search of its own stands in for the workers, one step at a
// time.

#include "tests/support/mail_app.h"

#include "app/cancellable_progress_box.h"
#include "app/find_progress.h"
#include "tv/keys.h"
#include "tv/program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using mail_test::MailApp;

// Ends after `endAfter` waits unless cancelled; tells its share as a tenth per wait.
struct StepSearch {
    bool waitFor(int) {
        ++steps;
        if (onStep) {
            onStep(steps);
        }
        return cancelled || steps >= endAfter;
    }
    void cancel() { cancelled = true; }
    std::int64_t bytesDone() const { return steps * 10; }
    std::int64_t bytesTotal() const { return 100; }

    int steps = 0;
    int endAfter = 1000;
    bool cancelled = false;
    std::function<void(int)> onStep;
};

// The box is centred on the desktop of 80 by 23 cells: columns 20 to 59, rows 8 to 16; its
// Cancel button's face on row 13, columns 36 to 43.
constexpr int boxX = 20;
constexpr int boxY = 8;
const TPoint onCancel{39, 13};

class FindProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        m.run();
        // Each read of the clock finds 100 ms gone: the box is due at the fifth step.
        m.screen->beforeClockRead = [this] { m.screen->advanceClock(100); };
    }
    bool wait() { return FindProgress(*m.app).wait(search); }
    std::string boxText() {
        return m.screen->rectText(boxX, boxY, TProgressBox::width, TCancellableProgressBox::height);
    }

    MailApp m;
    StepSearch search;
};

TEST_F(FindProgressTest, TheBoxComesAfterHalfASecondWithTheShareAndCancel) {
    const std::string before = m.rows(1, 23);
    const std::string underBox = boxText();
    std::string afterFour;
    std::string afterSix;
    search.endAfter = 8;
    search.onStep = [&](int step) {
        if (step == 5) {
            afterFour = boxText(); // four steps took 400 ms: no box yet
        } else if (step == 7) {
            afterSix = boxText();
        }
    };
    EXPECT_TRUE(wait());
    EXPECT_EQ(afterFour, underBox);
    // 60 of 100 fill 16 of the bar's 28 cells; the Cancel button in the middle.
    EXPECT_EQ(afterSix, "┌──────────────── Find ────────────────┐\n"
                        "│                                      │\n"
                        "│  Searching the messages              │\n"
                        "│  ████████████████░░░░░░░░░░░░   60%  │\n"
                        "│                                      │\n"
                        "│                Cancel ▄              │\n"
                        "│                ▀▀▀▀▀▀▀▀              │\n"
                        "│                                      │\n"
                        "└──────────────────────────────────────┘");
    // Gone at the end, and the screen under it as it was.
    EXPECT_EQ(m.rows(1, 23), before);
}

TEST_F(FindProgressTest, EscStopsTheSearchAtOnceAndIsNotKept) {
    m.screen->pushKey(kbEsc);
    EXPECT_FALSE(wait());
    EXPECT_TRUE(search.cancelled);
    EXPECT_EQ(search.steps, 1); // the wait for the workers to give up
    m.app->commands.clear();
    m.screen->pushCommand(400);
    m.run();
    EXPECT_EQ(m.app->commands, (std::vector<std::uint16_t>{400}));
}

TEST_F(FindProgressTest, EnterStopsOnlyOnceTheBoxIsUp) {
    search.onStep = [&](int step) {
        if (step == 1) {
            m.screen->pushKey(kbEnter); // no box yet: kept
        } else if (step == 6) {
            m.screen->pushKey(kbEnter);
        }
    };
    EXPECT_FALSE(wait());
    EXPECT_EQ(search.steps, 7);
    // The first Enter comes after the search: here it opens nothing, it reaches the app.
    bool kept = false;
    TEvent event;
    m.app->getEvent(event);
    kept = event.what == evKeyDown && event.keyDown.keyCode == kbEnter;
    EXPECT_TRUE(kept);
}

TEST_F(FindProgressTest, AClickOnCancelStopsAndAClickElsewhereIsKept) {
    search.onStep = [&](int step) {
        if (step == 6) {
            m.screen->pushMouseDown({5, 20});
            m.screen->pushMouseUp({5, 20});
        } else if (step == 8) {
            m.screen->pushMouseDown(onCancel);
        }
    };
    EXPECT_FALSE(wait());
    EXPECT_EQ(search.steps, 9);
    TEvent down;
    TEvent up;
    m.app->getEvent(down);
    m.app->getEvent(up);
    EXPECT_EQ(down.what, evMouseDown);
    EXPECT_EQ(down.mouse.where, (TPoint{5, 20}));
    EXPECT_EQ(up.what, evMouseUp);
}

TEST_F(FindProgressTest, KeysAndCommandsMeanwhileAreHandledAfterInOrder) {
    m.screen->pushCommand(400);
    m.screen->pushCommand(401);
    search.endAfter = 3;
    search.onStep = [&](int step) {
        if (step == 2) {
            m.screen->pushCommand(402);
        }
    };
    m.app->commands.clear();
    EXPECT_TRUE(wait());
    EXPECT_TRUE(m.app->commands.empty());
    m.screen->pushCommand(403);
    m.run();
    EXPECT_EQ(m.app->commands, (std::vector<std::uint16_t>{400, 401, 402, 403}));
}

TEST_F(FindProgressTest, TheScreenFollowsAResizeAtOnce) {
    TPoint during;
    search.endAfter = 3;
    search.onStep = [&](int step) {
        if (step == 1) {
            m.screen->pushResize(100, 30);
        } else if (step == 2) {
            during = TProgram::application->size;
        }
    };
    EXPECT_TRUE(wait());
    EXPECT_EQ(during, (TPoint{100, 30}));
}

} // namespace
