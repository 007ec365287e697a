// The Open mailbox command: its file dialog in RECPATH, its two messages, the windows' places
// and the current directory kept.

#include "tests/support/mail_app.h"
#include "tests/support/temp_dir.h"

#include "app/open_mailbox.h"
#include "base/settings.h"
#include "tv/file_dialog.h"
#include "tv/keys.h"
#include "tv/mem_mgr.h"
#include "views/msg_selector_window.h"
#include "views/msg_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <new>

namespace {

using mail_test::MailApp;

// Gives each test a mail directory as RECPATH and a different current directory to start from.
// Both the settings and the current directory belong to the whole process, so they are saved
// before a test and put back after it.
class OpenMailboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = settings;
        startDirectory = std::filesystem::current_path();
        // The names differ in letter case on purpose: the dialog's listing must find both .elm and
        // .ELM.
        dir.write("inbox.elm", mail_test::numberedMailbox(2));
        dir.write("OTHER.ELM", mail_test::numberedMailbox(3));
        dir.write("notes.txt", "not a mailbox");
        // Its extension gets it into the listing, but without a Content-Length header the scan
        // finds no message in it.
        dir.write("EMPTY.ELM", "From: nobody\n\nno Content-Length here\n");
        setRecPath(dir.path() + "/");
        // The test starts elsewhere, so that a directory left changed shows.
        std::filesystem::current_path(elsewhere.path());
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // directory by the time its TempDir object goes.
    void TearDown() override {
        settings = saved;
        std::filesystem::current_path(startDirectory);
    }
    static void setRecPath(const std::string& path) {
        // strncpy writes no terminator when the path has pathCapacity characters or more, so the
        // next line sets one. The array must therefore hold pathCapacity + 1 characters, and a
        // longer path is cut short without notice.
        std::strncpy(settings.RECPATH, path.c_str(), Settings::pathCapacity);
        settings.RECPATH[Settings::pathCapacity] = '\0';
    }

    // F3, then the given keys typed into the dialog; what the dialog showed and where the
    // program was while it was up.
    struct DialogRun {
        std::string listing;
        std::string title;
        std::string directoryDuring;
        // Stays at its default when the view in front was not a file dialog, which the
        // out-of-memory test relies on.
        std::string dialogDirectory;
        std::string screen;
    };
    // Queues the whole exchange first and then plays it in one run. The snapshot comes before the
    // typed text, so it shows the dialog as it opened. The end key decides the outcome: Enter
    // accepts the typed name, Esc cancels. It can be called again on the same application to open
    // a further mailbox.
    DialogRun runDialog(MailApp& m, const std::string& typed, std::uint16_t endKey) {
        DialogRun run;
        m.screen->pushKey(kbF3);
        // Capturing the local by reference works because the action is played inside the run
        // below, before this method returns.
        m.screen->pushAction([&] {
            run.listing = m.screen->rectText(18, 9, 30, 8);
            run.title = m.row(3);
            run.screen = m.rows(1, 23);
            run.directoryDuring = std::filesystem::current_path().string();
            // Another view may be in front, such as the out-of-memory box, so the cast is tested
            // before use.
            if (auto* dialog = dynamic_cast<TFileDialog*>(m.front())) {
                run.dialogDirectory = dialog->directory;
            }
        });
        if (!typed.empty()) {
            m.screen->pushText(typed);
        }
        m.screen->pushKey(endKey);
        m.run();
        return run;
    }

    Settings saved;
    std::filesystem::path startDirectory;
    TempDir dir;
    TempDir elsewhere;
};

TEST_F(OpenMailboxTest, TheDialogListsTheMailboxesOfRecPath) {
    MailApp m;
    const DialogRun run = runDialog(m, "", kbEsc);
    EXPECT_NE(run.title.find(" Open mailbox "), std::string::npos) << run.title;
    // Both names, whatever their letter case; no other file.
    EXPECT_NE(run.listing.find("EMPTY.ELM"), std::string::npos) << run.listing;
    EXPECT_NE(run.listing.find("OTHER.ELM"), std::string::npos) << run.listing;
    EXPECT_NE(run.listing.find("inbox.elm"), std::string::npos) << run.listing;
    EXPECT_EQ(run.listing.find("notes.txt"), std::string::npos) << run.listing;
    // The program moves into RECPATH while the dialog is up. RECPATH was set with a trailing
    // slash, and both directories are reported without it.
    EXPECT_EQ(run.directoryDuring, dir.path());
    EXPECT_EQ(run.dialogDirectory, dir.path());
    EXPECT_NE(run.screen.find("Choose the mail file"), std::string::npos) << run.screen;
}

TEST_F(OpenMailboxTest, EscOpensNothingAndKeepsTheDirectory) {
    MailApp m;
    m.run();
    const std::string desktop = m.rows(1, 23);
    runDialog(m, "", kbEsc);
    EXPECT_TRUE(m.windows().empty());
    EXPECT_EQ(m.rows(1, 23), desktop);
    // Cancelling must undo the move into RECPATH just as opening a file does.
    EXPECT_EQ(std::filesystem::current_path().string(), elsewhere.path());
}

TEST_F(OpenMailboxTest, AMailboxOpensInTwoWindows) {
    MailApp m;
    runDialog(m, "inbox.elm", kbEnter);
    // The list runs from front to back. The message window is inserted last, so it comes first
    // here and the overview second.
    const auto windows = m.windows();
    ASSERT_EQ(windows.size(), 2u);
    auto* message = dynamic_cast<TMsgWindow*>(windows[0]);
    auto* overview = dynamic_cast<TMsgSelectorWindow*>(windows[1]);
    ASSERT_NE(message, nullptr);
    ASSERT_NE(overview, nullptr);
    // Bounds count from the desktop's top and exclude the lower edge. Rows 0 to 6 of the desktop
    // are screen rows 1 to 7, because the menu bar takes screen row 0; the message window gets the
    // remaining 16 rows.
    EXPECT_EQ(overview->getBounds(), TRect(0, 0, 80, 7));
    EXPECT_EQ(message->getBounds(), TRect(0, 7, 80, 23));
    EXPECT_TRUE(message->getState(sfSelected));
    EXPECT_EQ(message->title, dir.path() + "/inbox.elm");
    EXPECT_EQ(overview->title, dir.path() + "/inbox.elm");
    // Screen rows 1 to 7 and 8 to 23.
    EXPECT_TRUE(m.row(1).starts_with("┌──")) << m.row(1);
    EXPECT_TRUE(m.row(7).starts_with("└──")) << m.row(7);
    // The double frame marks the active window; the overview above has the single frame of an
    // inactive one.
    EXPECT_TRUE(m.row(8).starts_with("╔═[")) << m.row(8);
    EXPECT_TRUE(m.row(23).starts_with("╚═◄")) << m.row(23);
    EXPECT_EQ(std::filesystem::current_path().string(), elsewhere.path());
}

TEST_F(OpenMailboxTest, AFileChosenInTheListOpens) {
    MailApp m;
    // Space on an entry of the list (EMPTY.ELM, inbox.elm, OTHER.ELM) ends the dialog with OK,
    // as a double click does, not with the Open command.
    m.screen->pushKey(kbF3);
    // Tab goes from the name field to the list, where EMPTY.ELM is the current entry. One Down
    // reaches inbox.elm, since the order ignores letter case.
    m.screen->pushKey(kbTab);
    m.screen->pushKey(kbDown);
    m.screen->pushKey(' ');
    m.run();
    const auto windows = m.windows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_NE(dynamic_cast<TMsgWindow*>(windows[0]), nullptr);
    EXPECT_EQ(dynamic_cast<TWindow*>(windows[0])->title, dir.path() + "/inbox.elm");
    EXPECT_EQ(std::filesystem::current_path().string(), elsewhere.path());
}

TEST_F(OpenMailboxTest, AFileWithoutMessagesIsAnInvalidMailboxFile) {
    MailApp m;
    std::string box;
    m.screen->pushKey(kbF3);
    m.screen->pushText("EMPTY.ELM");
    m.screen->pushKey(kbEnter);
    m.screen->pushAction([&] { box = m.rows(1, 23); });
    // Closes the error box, which is modal, so that the run can come to its end.
    m.screen->pushKey(kbEnter);
    m.run();
    EXPECT_NE(box.find("Error"), std::string::npos) << box;
    EXPECT_NE(box.find("Invalid mailbox file"), std::string::npos) << box;
    EXPECT_TRUE(m.windows().empty());
    EXPECT_EQ(std::filesystem::current_path().string(), elsewhere.path());
}

TEST_F(OpenMailboxTest, AnEmptyNameIsAnInvalidMailboxName) {
    MailApp m;
    std::string box;
    // Calls the opening directly with no dialog in between. The error box runs its own event loop
    // inside this call, so the next action is played while the call is still under way and sees
    // the box.
    m.screen->pushAction([&] { openMailboxFile(*m.app, ""); });
    m.screen->pushAction([&] { box = m.rows(1, 23); });
    m.screen->pushKey(kbEnter);
    m.run();
    EXPECT_NE(box.find("Invalid mailbox name"), std::string::npos) << box;
    EXPECT_TRUE(m.windows().empty());
}

TEST_F(OpenMailboxTest, WithoutMemoryTheDialogIsRefusedWithOutOfMemory) {
    MailApp m;
    // A failed allocation took the safety pool: the valid-view check refuses the dialog.
    m.screen->pushAction([] { std::get_new_handler()(); });
    const DialogRun run = runDialog(m, "", kbEnter); // Enter closes "Out of memory."
    EXPECT_NE(run.screen.find("Out of memory."), std::string::npos) << run.screen;
    EXPECT_EQ(run.screen.find("Choose the mail file"), std::string::npos) << run.screen;
    // No file dialog was in front at the snapshot, so the field was never set.
    EXPECT_EQ(run.dialogDirectory, "");
    EXPECT_TRUE(m.windows().empty());
    EXPECT_EQ(std::filesystem::current_path().string(), elsewhere.path());
}

TEST_F(OpenMailboxTest, WithoutMemoryTheOpeningReadsNoMessage) {
    MailApp m;
    std::string screen;
    bool low = false;
    // A failed allocation took the safety pool just before: the scan stops before the first
    // message, so the file opens as one without messages, and no window comes.
    m.screen->pushAction([&] {
        // Handler, check and opening share one action, so no turn of the event loop comes between
        // the shortage and the scan.
        std::get_new_handler()();
        low = lowMemory();
        openMailboxFile(*m.app, dir.file("inbox.elm"));
    });
    m.screen->pushAction([&] { screen = m.rows(1, 23); });
    m.screen->pushKey(kbEnter);
    m.run();
    // Shows that the shortage was real. The file holds two messages, so with enough memory it
    // would have opened.
    EXPECT_TRUE(low);
    EXPECT_NE(screen.find("Invalid mailbox file"), std::string::npos) << screen;
    EXPECT_TRUE(m.windows().empty());
}

TEST_F(OpenMailboxTest, TheRootDirectoryAsRecPath) {
    // Replaces the path from SetUp, and must come before the dialog opens. Here the slash is the
    // whole path: dropping it as a trailing slash would leave no directory at all.
    setRecPath("/");
    MailApp m;
    const DialogRun run = runDialog(m, "", kbEsc);
    EXPECT_EQ(run.dialogDirectory, "/");
    EXPECT_EQ(run.directoryDuring, "/");
    EXPECT_EQ(std::filesystem::current_path().string(), elsewhere.path());
}

TEST_F(OpenMailboxTest, AMissingRecPathLeavesTheDialogWhereTheProgramIs) {
    setRecPath(dir.path() + "/missing/");
    MailApp m;
    const DialogRun run = runDialog(m, "", kbEsc);
    // A directory that cannot be entered is not an error: the dialog lists the current directory
    // instead, and no message is expected.
    EXPECT_EQ(run.dialogDirectory, elsewhere.path());
    EXPECT_EQ(std::filesystem::current_path().string(), elsewhere.path());
}

TEST_F(OpenMailboxTest, ASecondMailboxOpensInFrontOfTheFirst) {
    MailApp m;
    runDialog(m, "inbox.elm", kbEnter);
    runDialog(m, "OTHER.ELM", kbEnter);
    const auto windows = m.windows();
    // Each opening puts its pair in front of the earlier ones, so indexes 0 and 1 are the second
    // mailbox and 2 and 3 the first, with the message window leading each pair.
    ASSERT_EQ(windows.size(), 4u);
    EXPECT_EQ(dynamic_cast<TWindow*>(windows[0])->title, dir.path() + "/OTHER.ELM");
    EXPECT_EQ(dynamic_cast<TWindow*>(windows[1])->title, dir.path() + "/OTHER.ELM");
    EXPECT_EQ(dynamic_cast<TWindow*>(windows[2])->title, dir.path() + "/inbox.elm");
    EXPECT_EQ(dynamic_cast<TWindow*>(windows[3])->title, dir.path() + "/inbox.elm");
    EXPECT_NE(dynamic_cast<TMsgWindow*>(windows[0]), nullptr);
    EXPECT_NE(dynamic_cast<TMsgWindow*>(windows[2]), nullptr);
}

TEST_F(OpenMailboxTest, TheSameFileTwiceGivesTwoMailboxes) {
    MailApp m;
    runDialog(m, "inbox.elm", kbEnter);
    runDialog(m, "inbox.elm", kbEnter);
    const auto windows = m.windows();
    ASSERT_EQ(windows.size(), 4u);
    // Indexes 0 and 2 are the message windows of the two openings. The cast goes sideways from the
    // window to its collection interface and gives null if the window lacks it.
    auto* first = dynamic_cast<TMessagesCollectionUser*>(windows[0]);
    auto* second = dynamic_cast<TMessagesCollectionUser*>(windows[2]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Compares addresses, not contents: both collections hold the same messages, but each opening
    // must have its own.
    EXPECT_NE(&first->collection(), &second->collection());
}

} // namespace
