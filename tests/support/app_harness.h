#pragma once

#include "tv/application.h"
#include "tv/desktop.h"
#include "tv/platform/memory_platform.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// An application on the memory screen, with the command set and the shared framework state
// put back to a fresh start for every test.
class TestApp : public TApplication {
public:
    explicit TestApp(int columns = 80, int rows = 25, TProgInit init = {});
    ~TestApp() override;

    void handleEvent(TEvent& event) override;
    void idle() override;
    void outOfMemory() override { ++outOfMemoryCalls; }

    // Runs the event loop until the script has run out; false when something else ended it.
    bool runScript();
    // Handles scripted events until the script is empty, without waiting.
    void pump();

    MemoryPlatform& screen;
    std::vector<std::uint16_t> commands; // commands that reached the application unhandled
    int idleCalls = 0;
    int outOfMemoryCalls = 0;
    std::function<void()> onIdle;

private:
    // A new screen, with the command set put back first.
    static std::unique_ptr<MemoryPlatform> fresh(int columns, int rows);
};

// A selectable view that keeps, in order, the keys that reach it.
class KeyRecorder : public TView {
public:
    explicit KeyRecorder(const TRect& r, std::uint16_t context = hcNoContext);
    void handleEvent(TEvent& event) override;

    std::vector<std::uint16_t> keys;
};

// Attribute letters of a row of the screen, given a letter for each attribute ('?' for others).
std::string attrLetters(const MemoryPlatform& screen, int y,
                        const std::map<std::uint8_t, char>& letters, int x = 0, int count = -1);

// The framework's initial command set: everything but the window commands.
void resetCommandSet();
