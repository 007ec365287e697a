/*
 * Prepares the surroundings of a composing test and queues its input. The constructor replaces the
 * global settings, the outgoing counter and the trailer's date source; the destructor puts the
 * saved settings back and resets the other two. Keys, texts and actions go into the screen's queue
 * before the code under test runs and takes them in that order.
 */
#include "compose_fixture.h"

#include "compose/outgoing_file.h"
#include "compose/send_mail.h"
#include "compose/trailer.h"
#include "tv/keys.h"
#include "tv/platform/program_runner.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>

namespace {

// Month 3 has to appear as March in plainTrailer(), so the two change together.
CalendarDate testDate() {
    return {1996, 3, 5};
}

} // namespace

ComposeTest::ComposeTest() : savedSettings(settings), app(std::make_unique<TestApp>()) {
    // Both open to all, so that a child that dropped its privileges can write there.
    for (const char* sub : {"/sent", "/log"}) {
        // The umask can cut the mode of a new directory, so the mode is set explicitly afterwards.
        std::filesystem::create_directory(dir.path() + sub);
        ::chmod((dir.path() + sub).c_str(), 0777);
    }
    settings = Settings();
    settings.MULTIUSER = false;
    setSetting(settings.USER, "Ann Example");
    setSetting(settings.MAILS, "ANN");
    setSetting(settings.SENDPATH, sendPath());
    // No real editor runs unless useEditor() names a script.
    setSetting(settings.EDITOR, "/nonexistent/editor");
    outgoingCounter() = OutgoingCounter();
    setTrailerDateSource(testDate);
    app->screen.programRunner = [](const std::vector<std::string>& argv) {
        return ProgramRunner::run(argv);
    };
}

ComposeTest::~ComposeTest() {
    // The application goes first, while the test's settings still stand.
    app.reset();
    settings = savedSettings;
    outgoingCounter() = OutgoingCounter();
    setTrailerDateSource(nullptr);
}

void ComposeTest::useEditor(const std::string& body) {
    const std::string path = dir.file("editor.sh");
    // The single quotes keep the path one word for the shell, so it must hold no single quote
    // itself.
    dir.write("editor.sh", "#!/bin/sh\nLOG='" + dir.file("log/editor.log") + "'\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    setSetting(settings.EDITOR, path);
}

void ComposeTest::useLoggingEditor() {
    useEditor("for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$LOG\"; last=$a; done\n"
              "printf 'Body line.\\r\\n' >> \"$last\"\n"
              "exit 0");
}

void ComposeTest::answerBox(std::uint16_t key) {
    // The box is noted while it is up, before the key can close it.
    app->screen.pushAction([this] { boxes.push_back(topBox()); });
    app->screen.pushKey(key);
}

void ComposeTest::fillInSendMail(const std::string& to, const std::string& subject) {
    app->screen.pushText(to);
    app->screen.pushKey(kbTab);
    app->screen.pushText(subject);
    app->screen.pushKey(kbEnter);
}

int ComposeTest::sendLunchShowing(const std::vector<ShownBox>& expected,
                                  const std::vector<std::uint16_t>& answers) {
    fillInSendMail("bob@example.org", "Lunch");
    for (std::uint16_t key : answers)
        answerBox(key);
    sendMail(*app);
    // boxes also keeps those of earlier calls, so expected has to cover the whole test so far.
    if (boxes != expected) {
        for (const ShownBox& box : boxes)
            std::cerr << "shown: " << box.title << ": " << box.text << "\n";
        return 1;
    }
    return scriptUsed() ? 0 : 2;
}

std::vector<std::string> ComposeTest::sentNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sendPath()))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives the entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string plainTrailer() {
    return "\r\n\r\nMessage written offline on March 5, 1996";
}
