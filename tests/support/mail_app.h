#pragma once

// The program's real application on the memory screen, and mailbox files written for a test.
// Header-only, so that the app and the views tests share it; it stands on the shared harness
// (app_harness.cpp) for its fresh command set.

#include "app/my_app.h"
#include "app/open_mailbox.h"
#include "tests/support/app_harness.h"
#include "tv/background.h"
#include "tv/desktop.h"
#include "tv/platform/memory_platform.h"
#include "tv/view.h"
#include "tv/window.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace mail_test {

// The real application, which can also keep (and keep to itself) the commands that reach it.
class RecordingApp : public TMyApp {
public:
    using TMyApp::TMyApp;

    void handleEvent(TEvent& event) override {
        if (event.what == evCommand) {
            commands.push_back(event.message.command);
            if (swallowCommands) {
                clearEvent(event);
                return;
            }
        }
        TMyApp::handleEvent(event);
    }

    std::vector<std::uint16_t> commands;
    bool swallowCommands = false;
};

class MailApp {
public:
    explicit MailApp(int columns = 80, int rows = 25) {
        resetCommandSet();
        auto platform = std::make_unique<MemoryPlatform>(columns, rows);
        screen = platform.get();
        app = std::make_unique<RecordingApp>(std::move(platform));
    }
    ~MailApp() {
        app.reset();
        resetCommandSet();
    }
    MailApp(const MailApp&) = delete;
    MailApp& operator=(const MailApp&) = delete;

    // Runs the event loop over the scripted events; it has waited for input (and run its idle
    // operation) once more when this returns.
    void run() {
        try {
            app->run();
        } catch (const MemoryPlatform::ScriptExhausted&) {
        }
    }
    // Queues the keys and runs them.
    void keys(std::initializer_list<std::uint16_t> codes) {
        for (std::uint16_t code : codes) {
            screen->pushKey(code);
        }
        run();
    }
    // Queues the keys and, once the program has handled them (inside whatever modal loop they
    // opened), reads a rectangle of the screen.
    std::string shot(std::initializer_list<std::uint16_t> codes, int x, int y, int w, int h) {
        for (std::uint16_t code : codes) {
            screen->pushKey(code);
        }
        std::string text;
        screen->pushAction([&] { text = screen->rectText(x, y, w, h); });
        run();
        return text;
    }
    void open(const std::string& path) {
        openMailboxFile(*app, path);
        run();
    }
    std::string row(int y) const { return screen->rowText(y); }
    std::string rows(int y, int count) const {
        return screen->rectText(0, y, screen->screenSize().x, count);
    }
    TView* front() const { return TProgram::deskTop->first(); }
    // The windows on the desktop, front to back.
    std::vector<TView*> windows() const {
        std::vector<TView*> out;
        for (int i = 0; i < TProgram::deskTop->count(); ++i) {
            TView* v = TProgram::deskTop->at(i);
            if (dynamic_cast<TWindow*>(v) != nullptr) {
                out.push_back(v);
            }
        }
        return out;
    }
    // The frontmost window of that kind, or none.
    template <typename Window>
    Window* window() const {
        for (TView* v : windows()) {
            if (auto* w = dynamic_cast<Window*>(v)) {
                return w;
            }
        }
        return nullptr;
    }

    std::unique_ptr<RecordingApp> app;
    MemoryPlatform* screen = nullptr;
};

// One message of a mailbox: the header lines, then a body whose "Content-Length: " the helper
// counts (each line end one byte).
inline std::string mailMessage(const std::vector<std::string>& header,
                               const std::vector<std::string>& body) {
    std::size_t length = 0;
    for (const std::string& line : body) {
        length += line.size() + 1;
    }
    std::string out;
    for (const std::string& line : header) {
        out += line + "\n";
    }
    out += "Content-Length: " + std::to_string(length) + "\n\n";
    for (const std::string& line : body) {
        out += line + "\n";
    }
    return out;
}

// A mailbox of n plain messages that sort in file order: "Subject 01" from "Writer 01", and so
// on, each with a body of `bodyLines` lines "line 1 of 01" and on.
inline std::string numberedMailbox(int n, int bodyLines = 3) {
    std::string out;
    for (int k = 1; k <= n; ++k) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", k);
        std::vector<std::string> body;
        for (int line = 1; line <= bodyLines; ++line) {
            body.push_back("line " + std::to_string(line) + " of " + number);
        }
        out += mailMessage({std::string("From: Writer ") + number,
                            std::string("Subject: Subject ") + number,
                            "Date: Mon, 3 Jan 2005 10:00:00 +0000"},
                           body);
    }
    return out;
}

// A file of the test's own, removed at its end.
class TestFile {
public:
    explicit TestFile(const std::string& bytes, const std::string& suffix = ".ELM") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("wq-mail-XXXXXX" + suffix)).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
        if (fd < 0) {
            throw std::runtime_error("mkstemps failed");
        }
        ::close(fd);
        path_ = name.data();
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TestFile() { std::remove(path_.c_str()); }
    TestFile(const TestFile&) = delete;
    TestFile& operator=(const TestFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace mail_test
