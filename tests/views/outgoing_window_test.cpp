// The Outgoing mail window on the memory screen: the real application with a send directory of
// the test's own, editors that are small shell scripts really run, keys fed in and cells read
// back.

#include "tests/support/mail_app.h"
#include "tests/support/shown_box.h"
#include "tests/support/temp_dir.h"

#include "base/settings.h"
#include "compose/outgoing_file.h"
#include "compose/send_mail_dialog.h"
#include "compose/trailer.h"
#include "tv/input_line.h"
#include "tv/keys.h"
#include "tv/line_scroller.h"
#include "tv/platform/program_runner.h"
#include "views/mail_commands.h"
#include "views/outgoing_file_window.h"
#include "views/outgoing_list.h"
#include "views/outgoing_window.h"

#include <gtest/gtest.h>

#include "compose/edit_and_distribute.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using mail_test::MailApp;

// Where the window lies on the 80 x 25 screen: the heading on row 3 and the list's lines from
// row 4, each 71 cells from column 4.
constexpr int textColumn = 4;
constexpr int textCells = 71;
constexpr int headingRow = 3;
constexpr int firstListRow = 4;

// The columns start at cells 0, 13, 33, 38 and 55, so the substr(38, 16) calls further down cut
// the Recipients field out of a row.
const std::string heading =
    "Name         Time                Size Recipients       Subject         ";

// Stands in for today's date in the trailer, so the tests can expect the exact text "March 5,
// 1996" on whatever day they run.
CalendarDate march5() {
    return {1996, 3, 5};
}

// Seconds since the epoch of a time in universal time, which the tests' zone is.
std::time_t utc(int year, int month, int day, int hour, int minute) {
    // A tm counts years from 1900 and months from 0, so 4 March 2021 becomes tm_year 121 and
    // tm_mon 2. The braces zero the seconds, and timegm reads the fields as universal time where
    // mktime would apply the local zone.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return timegm(&t);
}

// N is deduced from the array, so the copy fits whatever size a settings field has, and a plain
// pointer does not compile here. A value longer than N - 1 bytes is cut without notice.
template <std::size_t N>
void setText(char (&field)[N], const std::string& value) {
    std::strncpy(field, value.c_str(), N - 1);
    // strncpy writes no terminator when the value fills all N - 1 bytes.
    field[N - 1] = '\0';
}

// Settings, the time zone, the outgoing counter and the trailer's date source are state of the
// whole process. The constructor sets each of them and the destructor puts them back, so one test
// does not change what the next one sees.
class OutgoingWindowTest : public ::testing::Test {
protected:
    // The settings are saved in the initializer list, before the body overwrites them. The
    // application object m is also built before the body runs, so the values set below reach only
    // code that reads the settings later.
    OutgoingWindowTest() : savedSettings(settings) {
        const char* zone = std::getenv("TZ");
        // The text is copied because the setenv below may invalidate the pointer from getenv. An
        // unset zone stays distinct from an empty one, which the destructor needs.
        savedZone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        std::filesystem::create_directory(dir.file("sent"));
        settings = Settings();
        settings.MULTIUSER = false;
        setText(settings.USER, "Ann Example");
        setText(settings.MAILS, "ANN");
        setText(settings.SENDPATH, sendPath());
        // No program has this path, so a test that gets as far as the editor without calling
        // useEditor() starts nothing from the machine it runs on.
        setText(settings.EDITOR, "/nonexistent/editor");
        outgoingCounter() = OutgoingCounter();
        setTrailerDateSource(march5);
        // Hands the argument list to the ordinary program runner, so that the scripts written by
        // useEditor() are executed and their changes to the file can be checked.
        m.screen->programRunner = [](const std::vector<std::string>& argv) {
            return ProgramRunner::run(argv);
        };
    }
    // Runs before the members are destroyed: the application still exists while the settings it
    // reads are being put back.
    ~OutgoingWindowTest() override {
        settings = savedSettings;
        outgoingCounter() = OutgoingCounter();
        setTrailerDateSource(nullptr);
        // A zone that was not set has to be removed again, since an empty TZ is not the same as
        // none.
        if (savedZone)
            ::setenv("TZ", savedZone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    // Ends in a slash, as the SENDPATH setting does in these tests, so a file name can follow it
    // directly.
    std::string sendPath() const { return dir.path() + "/sent/"; }
    std::string sent(const std::string& name) const { return dir.read("sent/" + name); }
    bool sentExists(const std::string& name) const { return dir.exists("sent/" + name); }

    // A file of the send directory, last changed at `when`.
    void put(const std::string& name, const std::string& bytes, std::time_t when) {
        // The bytes go first, because writing would move the change time set below to the present.
        // The first of the two times is the access time, the second the modification time. A
        // failed ASSERT leaves only this helper; the test goes on and is reported as failed.
        dir.write("sent/" + name, bytes);
        const struct timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("sent/" + name).c_str(), times, 0), 0);
    }
    // Replaces the whole script. A test that wants to add a line passes the old text together with
    // the new.
    void script(const std::string& text) { dir.write("sent/distrib.x", text); }

    // An executable shell script as the EDITOR; it gets the file as "$1".
    void useEditor(const std::string& body) {
        // The script lies beside the send directory and not in it, so checks on that directory's
        // contents do not meet it.
        dir.write("editor.sh", "#!/bin/sh\n" + body + "\n");
        ::chmod(dir.file("editor.sh").c_str(), 0755);
        setText(settings.EDITOR, dir.file("editor.sh"));
    }

    // ANN.002 (sent, to two), ANN.001 and ANN.010 (not sent), newest first.
    void putThreeFiles() {
        // The order by time (002, 001, 010) differs from the order by name, so a list sorted by
        // name would fail. The sizes the list must show are 25, 29 and 22 bytes, with each line
        // end counted as two.
        put("ANN.001", "Subject: Lunch\r\n\r\nHello\r\n", utc(2021, 3, 4, 5, 6));
        put("ANN.002", "Subject: Budget\r\n\r\nFigures.\r\n", utc(2022, 1, 2, 3, 4));
        put("ANN.010", "No subject line here\r\n", utc(2020, 12, 31, 23, 59));
        script("mail bob@example.org carol@example.org <ANN.002\r\n");
    }

    void openWindow() {
        m.screen->pushCommand(cmOutgoingMail);
        m.run();
    }
    // Null when no such window is open, which the tests use to see that it has closed.
    TOutgoingWindow* window() const { return TOutgoingWindow::find(); }
    std::string listRow(int line) const {
        return m.screen->rowText(firstListRow + line, textColumn, textCells);
    }
    std::vector<std::string> listRows(int count) const {
        std::vector<std::string> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(listRow(i));
        return rows;
    }
    // Moves the list's focus to the file.
    void focus(const std::string& name) {
        // Looks the file up by name because its line depends on the times of the others. The run
        // after the move lets the window bring its commands up to date, and several tests read
        // their state directly afterwards. The window must be open.
        TOutgoingList* list = window()->list;
        for (int i = 0; i < list->range; ++i) {
            if (list->entryAt(i)->name == name) {
                list->focusItem(i);
                m.run();
                return;
            }
        }
        FAIL() << name << " is not listed";
    }

    // When the next box comes up it is noted and answered with the key.
    void answerBox(std::uint16_t key) {
        // The action is queued ahead of the key, so the box is noted while it is still up. Call
        // this after queueing the key that brings the box and before m.run(); two calls in a row
        // answer two boxes in turn.
        m.screen->pushAction([this] { boxes.push_back(topBox()); });
        m.screen->pushKey(key);
    }

    // Members are destroyed in reverse order, so the application is gone before the directory it
    // reads. savedSettings also has to stand before m, to be copied before the application is
    // built.
    TempDir dir;
    Settings savedSettings;
    std::optional<std::string> savedZone;
    MailApp m;
    std::vector<ShownBox> boxes;
};

TEST_F(OutgoingWindowTest, FileMenuOpensOneWindowThatListsTheFilesNewestFirst) {
    putThreeFiles();
    m.keys({kbAltF, 'g'});
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(m.front(), window());
    EXPECT_EQ(window()->title, "Outgoing mail");
    EXPECT_EQ(window()->getBounds(), TRect(1, 0, 79, 22));
    EXPECT_EQ(m.screen->rowText(headingRow, textColumn, textCells), heading);
    EXPECT_EQ(listRows(4), (std::vector<std::string>{
                               "ANN.002      2022-01-02 03:04    29 B bob@example.org  Budget  "
                               "        ",
                               "ANN.001      2021-03-04 05:06    25 B not sent         Lunch   "
                               "        ",
                               "ANN.010      2020-12-31 23:59    22 B not sent                 "
                               "        ",
                               std::string(textCells, ' '),
                           }));
    // The command again brings the same window up: there is only one.
    m.keys({kbAltF, 'g'});
    EXPECT_EQ(m.windows().size(), 1u);
}

TEST_F(OutgoingWindowTest, OnlyRegularFilesOfTheUsersNameAreListed) {
    const std::time_t when = utc(2021, 1, 1, 0, 0);
    put("ANN.004", "Subject: Mine\r\n", when);
    // Each name breaks the pattern in one way: two digits, four digits, small letters, another
    // user, letters for digits, something after the digits, no digits, something before the name,
    // and the script itself.
    for (const char* other : {"ANN.01", "ANN.0001", "ann.003", "BOB.005", "ANN.abc", "ANN.005.new",
                              "ANN.", "XANN.006", "distrib.x"})
        put(other, "Subject: Other\r\n", when);
    // These three have proper names, so only their kind can keep them out. The link points to a
    // regular file, which means the link itself must be looked at and not its target. Opening the
    // pipe to read would block until someone wrote to it.
    std::filesystem::create_directory(dir.file("sent/ANN.007"));
    std::filesystem::create_symlink(dir.file("sent/ANN.004"), dir.file("sent/ANN.008"));
    ASSERT_EQ(::mkfifo(dir.file("sent/ANN.009").c_str(), 0600), 0);
    openWindow();
    ASSERT_EQ(window()->list->range, 1);
    EXPECT_EQ(window()->list->entryAt(0)->name, "ANN.004");
}

TEST_F(OutgoingWindowTest, TextsFromOutsideShowAsGlyphsNeverRaw) {
    // The escape and bell bytes count in the size: 13 bytes up to the blank after "red", 5 for the
    // color sequence, then X, the bell and the line end make 22.
    put("ANN.001", "Subject: red \x1b[31mX\x07\r\n", utc(2021, 3, 4, 5, 6));
    script("mail \x1b]0;title\x07@x <ANN.001\r\n");
    openWindow();
    EXPECT_EQ(listRow(0),
              "ANN.001      2021-03-04 05:06    22 B ←]0;title•@x     red ←[31mX•     ");
    // Goes over the whole screen row, frame included; a cell below 0x20 would be a control
    // character that reached the screen.
    for (int x = 0; x < 80; ++x)
        EXPECT_GE(m.screen->charAt(x, firstListRow), 0x20u) << "column " << x;
}

TEST_F(OutgoingWindowTest, AMissingSendDirectoryIsSaid) {
    setText(settings.SENDPATH, dir.path() + "/nowhere/");
    openWindow();
    // The message stands one row above the usual heading, and the path follows on the heading's
    // own row. Only 20 cells of the path are compared, as the rest depends on where the temporary
    // directory lies.
    EXPECT_EQ(m.screen->rowText(headingRow - 1, textColumn, 33),
              "Can not read the send directory: ");
    EXPECT_EQ(m.screen->rowText(headingRow, textColumn, 20),
              (dir.path() + "/nowhere/").substr(0, 20));
    EXPECT_EQ(window()->list->range, 0);
}

TEST_F(OutgoingWindowTest, EnterShowsTheFileReadOnlyAndEscClosesIt) {
    put("ANN.001", "Subject: Lunch\r\n\r\nA\tB\r\nlast line", utc(2021, 3, 4, 5, 6));
    openWindow();
    m.keys({kbEnter});
    auto* shown = dynamic_cast<TOutgoingFileWindow*>(m.front());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, "ANN.001");
    // The line ends are stripped, the tab is kept as a character and only widened when drawn, and
    // a last line without a line end still counts.
    EXPECT_EQ(shown->text->lines(),
              (std::vector<std::string>{"Subject: Lunch", "", "A\tB", "last line"}));
    // The whole desktop, tabs at every eighth column.
    EXPECT_EQ(shown->getBounds(), TRect(0, 0, 80, 23));
    EXPECT_EQ(m.screen->rowText(4, 1, 12), "A       B   ");
    // Typing changes nothing in it.
    m.keys({'x', kbDel, kbEnter});
    EXPECT_EQ(shown->text->lines().size(), 4u);
    EXPECT_EQ(sent("ANN.001"), "Subject: Lunch\r\n\r\nA\tB\r\nlast line");
    m.keys({kbEsc});
    EXPECT_EQ(m.front(), window());
    // A double click on a line shows it too.
    m.screen->pushClick({textColumn + 2, firstListRow});
    // The second press carries the double click flag and falls on the same cell as the click
    // before it.
    m.screen->pushMouseDown({textColumn + 2, firstListRow}, mbLeftButton, meDoubleClick);
    m.screen->pushMouseUp({textColumn + 2, firstListRow});
    m.run();
    EXPECT_NE(dynamic_cast<TOutgoingFileWindow*>(m.front()), nullptr);
}

TEST_F(OutgoingWindowTest, EscClosesTheWindow) {
    openWindow();
    m.keys({kbEsc});
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(m.windows().empty());
}

TEST_F(OutgoingWindowTest, SendAsksForTheRecipientsWithTheSubjectAndQueuesTheFile) {
    // The file already ends in a trailer with an old date. Sending must renew that date and not
    // add a second trailer.
    put("ANN.001", "Subject: Lunch\r\n\r\nHello\r\n\r\nMessage written offline on January 1, 1990",
        utc(2021, 3, 4, 5, 6));
    // The backslashes are doubled so that the shell's printf, not the C++ compiler, turns them
    // into line ends. The single > replaces the whole file, old trailer included.
    useEditor("printf 'Subject: Lunch\\r\\n\\r\\nHello again\\r\\n\\r\\n"
              "Message written offline on January 1, 1990' > \"$1\"");
    openWindow();
    // A value neither field can hold at that point: if the action below does not run, or finds no
    // dialog, the checks after the run fail.
    std::string to = "?";
    std::string subject = "?";
    m.screen->pushKey('s');
    // Queued between the key that opens the dialog and the typed text, so it sees the fields as
    // the dialog first offers them.
    m.screen->pushAction([&] {
        auto* dialog = dynamic_cast<TSendMailDialog*>(TView::theTopView);
        ASSERT_NE(dialog, nullptr);
        to = dialog->toField->text();
        subject = dialog->subjectField->text();
    });
    m.screen->pushText("Bob <bob@example.org>, carol@example.org");
    m.screen->pushKey(kbEnter);
    m.run();
    EXPECT_EQ(to, "");
    EXPECT_EQ(subject, "Lunch");
    EXPECT_EQ(sent("ANN.001"), "Subject: Lunch\r\n\r\nHello again\r\n\r\n"
                               "Message written offline on March 5, 1996");
    // The name "Bob" and the comma are gone: the script line takes bare addresses with blanks
    // between them.
    EXPECT_EQ(sent("distrib.x"), "mail bob@example.org carol@example.org <ANN.001\r\n");
    // The list shows it sent, and it can be sent no more.
    EXPECT_EQ(listRow(0).substr(38, 16), "bob@example.org ");
    EXPECT_FALSE(TView::commandEnabled(cmSendOutgoingFile));
    EXPECT_FALSE(TView::commandEnabled(cmDeleteOutgoingFile));
    EXPECT_TRUE(TView::commandEnabled(cmShowOutgoingFile));
}

TEST_F(OutgoingWindowTest, SendChecksTheAddressAsTypedAndCancelLeavesAllAsItWas) {
    const std::string kept = "Subject: Lunch\r\n\r\nHello\r\n";
    put("ANN.001", kept, utc(2021, 3, 4, 5, 6));
    // Leaves a file ANN.001.ran if the editor is started at all, so its absence shows that the
    // address check came first.
    useEditor("echo ran > \"$1.ran\"");
    openWindow();
    m.screen->pushKey('s');
    // The first address is good and the second starts with a dash, which a command line would take
    // for an option. The box has to name only the second.
    m.screen->pushText("bob@example.org, -x@example.org");
    m.screen->pushKey(kbEnter);
    answerBox(kbEnter);
    std::string afterBox;
    // Runs after the box is answered and before Esc: the dialog must still be up with its subject,
    // so the address can be corrected.
    m.screen->pushAction([&] {
        auto* dialog = dynamic_cast<TSendMailDialog*>(TView::theTopView);
        afterBox = dialog != nullptr ? dialog->subjectField->text() : "(no dialog)";
    });
    m.screen->pushKey(kbEsc);
    m.run();
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Error", "Invalid address: -x@example.org"}}));
    EXPECT_EQ(afterBox, "Lunch");
    EXPECT_EQ(sent("ANN.001"), kept);
    EXPECT_FALSE(sentExists("ANN.001.ran"));
    EXPECT_FALSE(sentExists("distrib.x"));
}

TEST_F(OutgoingWindowTest, AnUnchangedFileAsksAndNoKeepsItAsItWas) {
    const std::string kept = "Subject: Lunch\r\n\r\nHello\r\n\r\nMessage written offline on "
                             "January 1, 1990";
    put("ANN.001", kept, utc(2021, 3, 4, 5, 6));
    // Ends with success and leaves the file alone, which is what brings up the question.
    useEditor("exit 0");
    openWindow();
    m.screen->pushKey('s');
    m.screen->pushText("bob@example.org");
    m.screen->pushKey(kbEnter);
    // Enter answers No, the default.
    answerBox(kbEnter);
    m.run();
    EXPECT_EQ(boxes,
              (std::vector<ShownBox>{{"Confirm", "The message was not changed. Send it anyway?"}}));
    // Even the old trailer date is still there, so the date must not be renewed on disk before the
    // question is answered.
    EXPECT_EQ(sent("ANN.001"), kept);
    EXPECT_FALSE(sentExists("distrib.x"));
    EXPECT_EQ(window()->list->range, 1);

    // Yes sends it as it is, its date renewed.
    m.screen->pushKey('s');
    m.screen->pushText("bob@example.org");
    m.screen->pushKey(kbEnter);
    answerBox('y');
    m.run();
    EXPECT_EQ(sent("ANN.001"), "Subject: Lunch\r\n\r\nHello\r\n\r\nMessage written offline on "
                               "March 5, 1996");
    EXPECT_EQ(sent("distrib.x"), "mail bob@example.org <ANN.001\r\n");
}

TEST_F(OutgoingWindowTest, ASubjectChangedInTheDialogReplacesTheSubjectLine) {
    put("ANN.001", "Subject: Lunch\r\n\r\nHello\r\n", utc(2021, 3, 4, 5, 6));
    ::chmod(dir.file("sent/ANN.001").c_str(), 0640);
    // Appends a line, so the text counts as changed and no question comes up.
    useEditor("printf 'More.\\r\\n' >> \"$1\"");
    openWindow();
    m.screen->pushKey('s');
    m.screen->pushText("bob@example.org");
    // Tab goes from the recipients to the subject, and End puts the cursor behind "Lunch", so the
    // typed text is added to it and does not replace it.
    m.screen->pushKey(kbTab);
    m.screen->pushKey(kbEnd);
    m.screen->pushText(" on Friday");
    m.screen->pushKey(kbEnter);
    m.run();
    // This file had no trailer, so one is added after two blank lines, without a line end of its
    // own.
    EXPECT_EQ(sent("ANN.001"), "Subject: Lunch on Friday\r\n\r\nHello\r\nMore.\r\n\r\n\r\n"
                               "Message written offline on March 5, 1996");
    EXPECT_EQ(sent("distrib.x"), "mail bob@example.org <ANN.001\r\n");
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("sent/ANN.001").c_str(), &status), 0);
    // The mask drops the file type bits. The permissions must survive the replacement of the
    // subject line.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // Nothing left beside it.
    EXPECT_EQ(window()->list->range, 1);
    // The directory is read directly because the window lists only names of the user's pattern and
    // would not show a leftover temporary file. The iterator's order is unspecified, hence the
    // sort.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sendPath()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ANN.001", "distrib.x"}));
}

TEST_F(OutgoingWindowTest, DeleteAsksWithNoAsTheDefault) {
    putThreeFiles();
    openWindow();
    focus("ANN.001");
    m.screen->pushKey('d');
    answerBox(kbEnter);
    m.run();
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"Confirm", "Delete ANN.001?"}}));
    EXPECT_TRUE(sentExists("ANN.001"));

    m.screen->pushKey('d');
    answerBox('y');
    m.run();
    EXPECT_FALSE(sentExists("ANN.001"));
    // The list follows; the focus goes to the line where the file was.
    ASSERT_EQ(window()->list->range, 2);
    EXPECT_EQ(window()->list->focusedEntry()->name, "ANN.010");
    EXPECT_TRUE(listRow(1).starts_with("ANN.010 "));
    EXPECT_EQ(sent("distrib.x"), "mail bob@example.org carol@example.org <ANN.002\r\n");
}

TEST_F(OutgoingWindowTest, TheTransportsFilesCanBeShownButNotSentOrDeleted) {
    putThreeFiles();
    openWindow();
    focus("ANN.002");
    EXPECT_FALSE(TView::commandEnabled(cmSendOutgoingFile));
    EXPECT_FALSE(TView::commandEnabled(cmDeleteOutgoingFile));
    std::string front;
    m.screen->pushKey('s');
    m.screen->pushKey('d');
    m.screen->pushKey(kbAltD);
    // If one of the three keys had opened a box, its title would be caught here; "(no box)" is
    // what topBox() gives when there is none.
    m.screen->pushAction([&] { front = topBox().title; });
    m.run();
    EXPECT_EQ(front, "(no box)");
    EXPECT_EQ(sent("ANN.002"), "Subject: Budget\r\n\r\nFigures.\r\n");
    m.keys({kbEnter});
    EXPECT_NE(dynamic_cast<TOutgoingFileWindow*>(m.front()), nullptr);
    m.keys({kbEsc});

    // A file not sent in the list that another copy queued meanwhile is refused at the press.
    focus("ANN.001");
    const std::string before = sent("distrib.x");
    const std::string after = before + "mail dan@example.org <ANN.001\r\n";
    // The script changes after the window's last look and just before the key, so the list still
    // says "not sent" and the command is still enabled. Only a fresh look at the script can refuse
    // it.
    m.screen->pushAction([&] { script(after); });
    m.screen->pushKey('s');
    answerBox(kbEnter);
    m.run();
    // Takes the added line out again and lets the window see that; otherwise ANN.001 would be
    // listed as sent and the d key would do nothing.
    script(before);
    m.run();
    m.screen->pushAction([&] { script(after); });
    m.screen->pushKey('d');
    // Deleting asks first and looks at the script after the Yes, so two boxes come up here where
    // sending brought one.
    answerBox('y');
    answerBox(kbEnter);
    m.run();
    EXPECT_EQ(boxes, (std::vector<ShownBox>{
                         {"Error", "ANN.001 is already in distrib.x: the transport sends it."},
                         {"Confirm", "Delete ANN.001?"},
                         {"Error", "ANN.001 is already in distrib.x: the transport sends it."},
                     }));
    EXPECT_EQ(sent("ANN.001"), "Subject: Lunch\r\n\r\nHello\r\n");
    EXPECT_EQ(listRow(1).substr(38, 16), "dan@example.org ");
}

TEST_F(OutgoingWindowTest, AScriptThatCannotBeReadLeavesEveryFileToTheTransport) {
    putThreeFiles();
    // Removing the script is not enough: without one the files count as not sent. The link that
    // takes its place leads to a file that does not exist, which counts as a script that cannot be
    // read.
    std::filesystem::remove(dir.file("sent/distrib.x"));
    std::filesystem::create_symlink(dir.file("elsewhere"), dir.file("sent/distrib.x"));
    openWindow();
    focus("ANN.001");
    EXPECT_EQ(listRow(1).substr(38, 16), "?               ");
    EXPECT_FALSE(TView::commandEnabled(cmSendOutgoingFile));
    EXPECT_FALSE(TView::commandEnabled(cmDeleteOutgoingFile));
}

TEST_F(OutgoingWindowTest, TheWindowFollowsTheSendDirectory) {
    putThreeFiles();
    openWindow();
    focus("ANN.001");
    // A file made by another copy of the program: it shows at the next look, the focus on its
    // file.
    put("ANN.003", "Subject: New\r\n", utc(2023, 1, 1, 0, 0));
    m.run();
    ASSERT_EQ(window()->list->range, 4);
    EXPECT_TRUE(listRow(0).starts_with("ANN.003 "));
    EXPECT_EQ(window()->list->focusedEntry()->name, "ANN.001");
    // A line added to the script.
    script(sent("distrib.x") + "mail dan@example.org <ANN.003\r\n");
    m.run();
    EXPECT_EQ(listRow(0).substr(38, 16), "dan@example.org ");
    // Send mail (F4) from the window: the new file is there when it is in front again.
    useEditor("printf 'Body.\\r\\n' >> \"$1\"");
    m.screen->pushKey(kbF4);
    m.screen->pushText("bob@example.org");
    m.screen->pushKey(kbTab);
    m.screen->pushText("Fresh");
    m.screen->pushKey(kbEnter);
    m.run();
    ASSERT_EQ(window()->list->range, 5);
    // The file has just been written, so its time is later than the fixed ones and it stands
    // first.
    EXPECT_EQ(window()->list->entryAt(0)->subject, "Fresh");
    EXPECT_EQ(window()->list->entryAt(0)->recipients, "bob@example.org");
}

// The two copies of the compose tests' concurrency test, each with the window open and
// following the directory after every composition: no name is taken twice, no line is lost,
// and at the end each window lists every file as sent.
TEST_F(OutgoingWindowTest, TwoCopiesWithTheWindowOpenLoseNoScriptLine) {
    constexpr int compositions = 100;
    // Keys queued ahead in each copy, 200 for each composition, so a box that waits for an answer
    // gets one and does not hold the copy up.
    constexpr int yesAnswers = 20000;
    useEditor("printf 'Body.\\r\\n' >> \"$1\"");
    std::filesystem::create_directory(dir.file("log"));
    // A starting gate: both copies block reading the pipe until its last write end is closed, so
    // they begin composing together and compete for the names.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t copies[2];
    for (int copy = 0; copy < 2; ++copy) {
        copies[copy] = ::fork();
        ASSERT_GE(copies[copy], 0);
        // The parent goes on to the next fork; the rest of the loop body runs only in a copy. Each
        // copy closes its own write end, or its read would not come to an end.
        if (copies[copy] != 0)
            continue;
        ::close(start[1]);
        openWindow();
        // Each _exit code tells the stage that failed. _exit also skips the destructors, so a copy
        // does not remove the directory the other one still uses, nor go on with the remaining
        // tests.
        if (window() == nullptr)
            ::_exit(3);
        for (int i = 0; i < yesAnswers; ++i)
            m.screen->pushKey('y');
        char go = 0;
        // End of file gives 0 and is the start signal; only a negative result is an error.
        if (::read(start[0], &go, 1) < 0)
            ::_exit(4);
        for (int i = 0; i < compositions; ++i) {
            std::string name;
            auto file = openOutgoingFile(name);
            if (!file)
                ::_exit(5);
            file->stream() << "Subject: copy " << copy << " number " << i << "\n\n";
            // Closed before the editor runs, so that the text is in the file when the script
            // appends to it.
            file->close();
            editAndDistribute("p" + std::to_string(copy) + "-" + std::to_string(i) + "@example.org",
                              name);
            // Makes the window look at the directory between compositions, while the other copy
            // may be writing there.
            m.app->idle();
        }
        m.app->idle();
        int sentFiles = 0;
        for (int i = 0; i < window()->list->range; ++i)
            sentFiles += window()->list->entryAt(i)->sent() ? 1 : 0;
        // The stream is a temporary that is flushed and closed at the end of this statement. A
        // named one would lose its text, since _exit does not flush it.
        std::ofstream(dir.file("log/listed" + std::to_string(copy))) << sentFiles;
        ::_exit(0);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t child : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // An EXPECT, so that a failed first copy does not keep the second from being waited for.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Every line whole and naming a file of its own, each file complete.
    std::istringstream lines(sent("distrib.x"));
    // getline takes off the line feed and leaves the carriage return, so the pattern ends in \r.
    // The groups are the copy, the number of the composition and the file name.
    const std::regex whole(R"(mail p([01])-(\d+)@example\.org <(ANN\.\d{3})\r)");
    std::set<std::string> named;
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, whole)) << line;
        // insert reports false for a name already seen, which means both copies, or two
        // compositions, got the same file.
        EXPECT_TRUE(named.insert(match[3]).second) << line;
        // The address and the subject carry the same copy and number, so this also shows that the
        // line names the file written for it. The plain line feeds written above have become full
        // line ends.
        EXPECT_EQ(sent(match[3]), "Subject: copy " + std::string(match[1]) + " number " +
                                      std::string(match[2]) +
                                      "\r\n\r\nBody.\r\n\r\n\r\nMessage written offline on "
                                      "March 5, 1996");
    }
    EXPECT_EQ(count, 2 * compositions);
    // The last copy to finish saw them all; the first at least its own.
    const int listed0 = std::stoi(dir.read("log/listed0"));
    const int listed1 = std::stoi(dir.read("log/listed1"));
    // Which copy finishes last is not known, hence max and min. The last one takes its final look
    // when all 200 lines are in the script.
    EXPECT_EQ(std::max(listed0, listed1), 2 * compositions);
    EXPECT_GE(std::min(listed0, listed1), compositions);
}

} // namespace
