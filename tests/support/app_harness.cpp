/*
 * Runs an application on an in-memory screen, driven by a script or pumped step by step, and
 * records the commands and keys that reach it. The command set is static and outlives an
 * application, so it is reset before the base class is built and again on destruction.
 */
#include "tests/support/app_harness.h"

std::unique_ptr<MemoryPlatform> TestApp::fresh(int columns, int rows) {
    resetCommandSet();
    return std::make_unique<MemoryPlatform>(columns, rows);
}

TestApp::TestApp(int columns, int rows, TProgInit init)
    : TApplication(fresh(columns, rows), std::move(init)),
      screen(static_cast<MemoryPlatform&>(platform())) {}

TestApp::~TestApp() {
    resetCommandSet();
}

void TestApp::handleEvent(TEvent& event) {
    TApplication::handleEvent(event);
    // Only commands the base class left unhandled are recorded, since a handled event is cleared
    // and no longer reads evCommand.
    if (event.what == evCommand) {
        commands.push_back(event.message.command);
        clearEvent(event);
    }
}

void TestApp::idle() {
    ++idleCalls;
    TApplication::idle();
    if (onIdle) {
        onIdle();
    }
}

// True means the script ran out of input, false that the application ended its loop by itself.
bool TestApp::runScript() {
    try {
        run();
    } catch (const MemoryPlatform::ScriptExhausted&) {
        return true;
    }
    return false;
}

void TestApp::pump() {
    while (eventAvail()) {
        TEvent event;
        getEvent(event);
        handleEvent(event);
    }
    idle();
    flushScreen();
}

KeyRecorder::KeyRecorder(const TRect& r, std::uint16_t context) : TView(r) {
    options |= ofSelectable;
    helpCtx = context;
}

void KeyRecorder::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evKeyDown) {
        keys.push_back(event.keyDown.keyCode);
        clearEvent(event);
    }
}

std::string attrLetters(const MemoryPlatform& screen, int y,
                        const std::map<std::uint8_t, char>& letters, int x, int count) {
    std::string out;
    // A negative count reads up to the right edge of the screen.
    int end = count < 0 ? screen.screenSize().x : x + count;
    for (int col = x; col < end; ++col) {
        auto it = letters.find(screen.attrAt(col, y));
        out += it == letters.end() ? '?' : it->second;
    }
    return out;
}

void resetCommandSet() {
    TView::setCommands(TView::initialCommands());
    TView::commandSetChanged = false;
}
