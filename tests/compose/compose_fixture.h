#pragma once

#include "tests/support/app_harness.h"
#include "tests/support/shown_box.h"
#include "tests/support/temp_dir.h"

#include "base/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Sets a text setting, cut to its capacity.
template <std::size_t N>
void setSetting(char (&field)[N], const std::string& value) {
    const std::size_t n = std::min(value.size(), N - 1);
    std::memcpy(field, value.data(), n);
    field[n] = '\0';
}

// Composing on the memory screen: the application, a send directory of its own, settings of
// the test's own (put back afterwards), the numbering from 001, the trailer dated March 5, 1996
// and editors that are small shell scripts really run.
class ComposeTest : public ::testing::Test {
protected:
    ComposeTest();
    ~ComposeTest() override;

    // Writes an executable shell script into the test's directory and makes it the EDITOR.
    // The script gets the editor's arguments; "$LOG" in the body names a file that the
    // script may write to, read back with editorLog().
    void useEditor(const std::string& body);
    // An editor that logs each argument on a line of its own, appends "Body line." and CR LF to the
    // file (its last argument) and ends with 0.
    void useLoggingEditor();
    std::string editorLog() const { return dir.read("log/editor.log"); }

    // When the next message box comes up, it is noted and answered with the key.
    void answerBox(std::uint16_t key);
    // The boxes shown so far.
    std::vector<ShownBox> boxes;

    // Fills in the Send mail dialog when it comes up and presses Enter.
    void fillInSendMail(const std::string& to, const std::string& subject);
    // Sends "Lunch" to bob@example.org, answering the boxes that come up with `answers`. For a
    // child to return: 0 when the boxes shown were `expected` and every answer was used.
    int sendLunchShowing(const std::vector<ShownBox>& expected,
                         const std::vector<std::uint16_t>& answers);

    std::string sendPath() const { return dir.path() + "/sent/"; }
    std::string sent(const std::string& name) const { return dir.read("sent/" + name); }
    bool sentExists(const std::string& name) const { return dir.exists("sent/" + name); }
    // Every entry of the send directory, sorted.
    std::vector<std::string> sentNames() const;

    // True when every scripted answer was used.
    bool scriptUsed() const { return app->screen.pendingEvents() == 0; }

    TempDir dir;
    Settings savedSettings;
    std::unique_ptr<TestApp> app;
};

// The trailer of a test composition with an empty SIGN.
std::string plainTrailer();
