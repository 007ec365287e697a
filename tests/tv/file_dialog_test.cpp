/*
 * Runs TFileDialog on scripted keys and clicks over a temporary directory tree and checks its
 * listing, the file name it gives, the command that ends it, its drawing and its message boxes.
 * FileDialogTest builds the tree, open() creates the dialog and run() executes it on a bare root.
 * FileDialogOnScreenTest runs the same dialog on the application's desktop, where actions queued
 * between the keys read the screen. The directory is read while the dialog is built, so files have
 * to exist before open(). Many scripts end with Esc: cmCancel then shows that nothing before it
 * closed the dialog.
 */
#include "tv/file_dialog.h"

#include "control_harness.h"
#include "tests/support/app_harness.h"
#include "tests/support/child_process.h"
#include "tv/button.h"
#include "tv/desktop.h"
#include "tv/file_info_pane.h"
#include "tv/file_list.h"
#include "tv/file_path.h"
#include "tv/history_store.h"
#include "tv/input_line.h"
#include "tv/keys.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The dialog is 49 x 19, centred on an 80 x 25 root: its origin is (15, 3).
constexpr TPoint dialogOrigin{15, 3};
TPoint onDialog(int x, int y) {
    return {dialogOrigin.x + x, dialogOrigin.y + y};
}
// Item `row` of the list's first column (the list starts at (3, 6) in the dialog).
TPoint onListRow(int row) {
    // Item 2 is at (5, 8) in the dialog and so at (20, 11) on the root.
    return onDialog(5, 6 + row);
}

// The tree mixes upper and lower case and holds a dot file and a dot directory, neither of which
// is in the expected listings. Under *.ELM that leaves three files, two directories and the
// parent: the six entries, numbered 0 to 5, that the focus and size checks below count on. A
// change to the tree shifts those numbers.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is shared by the whole process, so it is emptied before and after a test;
        // otherwise a recorded name would carry over into the next one.
        THistoryStore::shared().clear();
        std::string pattern = (fs::path(::testing::TempDir()) / "wq-dialog-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so it needs the string's own
        // writable characters.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        top = pattern;
        file("inbox.elm", "hello");
        file("WORK.ELM");
        file("Old.Elm");
        file("notes.txt");
        file(".hidden.elm");
        fs::create_directory(top + "/sub");
        file("sub/deep.elm");
        fs::create_directory(top + "/Archive");
        fs::create_directory(top + "/.git");
    }
    void TearDown() override {
        dialog.reset();
        std::error_code ignored;
        // A directory without permissions cannot be emptied by its owner, so access is given back
        // before the removal. The error is ignored because "locked" exists only in tests that
        // called lockDirectory().
        fs::permissions(top + "/locked", fs::perms::owner_all, ignored);
        fs::remove_all(top, ignored);
        THistoryStore::shared().clear();
    }
    // A directory "locked" with a file in it that nobody but root may read.
    void lockDirectory() {
        // mkdtemp gives access to the owner alone. Without read and search rights for others, the
        // unprivileged user could neither change to this directory nor list it.
        fs::permissions(top, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        fs::create_directory(top + "/locked");
        file("locked/secret.elm");
        // This comes last, since an owner without rights on the directory could not create the
        // file in it. The new directory also raises the *.ELM listing from six entries to seven.
        fs::permissions(top + "/locked", fs::perms::none);
    }
    void file(const std::string& name, const std::string& content = "") {
        std::ofstream(top + "/" + name, std::ios::binary) << content;
    }
    // Replaces the dialog of an earlier call, so a test may open several in turn. The wildcard may
    // start with a subdirectory of the tree, and the final 1 is the history list that the chosen
    // name is recorded under.
    void open(std::uint16_t options = fdOpenButton, const std::string& wildcard = "*.ELM") {
        dialog = std::make_unique<TFileDialog>(top + "/" + wildcard, "Open mailbox",
                                               "Choose the mail file", options, 1);
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        // The slash is added here from isDirectory; the entry's own name has none.
        for (const auto& e : dialog->fileList->entries()) {
            names.push_back(e.name + (e.isDirectory ? "/" : ""));
        }
        return names;
    }
    // Executes the current dialog and returns the command that ended it. The script is replaced,
    // not extended, and must be used up: events left over mean that the dialog ended too early.
    // The dialog is passed as a plain pointer and stays with the fixture, so a second run()
    // continues with the directory, text and focus the first one left.
    std::uint16_t run(std::vector<TEvent> events) {
        root.script.assign(events.begin(), events.end());
        const std::uint16_t result = root.execView(dialog.get());
        EXPECT_TRUE(root.script.empty()) << root.script.size() << " events left over";
        return result;
    }
    static TEvent key(std::uint16_t code, std::uint16_t mods = 0) {
        return ScriptedRoot::keyEvent(code, mods);
    }
    // The characters of a UTF-8 text as typed keys.
    static std::vector<TEvent> typed(const std::string& text) {
        return MemoryPlatform::typedEvents(text);
    }

    ScriptedRoot root;
    std::string top;
    std::unique_ptr<TFileDialog> dialog;
};

// Joins scripts in the order they are written. A braced list cannot be an operand of +, which is
// why callers spell out std::vector<TEvent>.
std::vector<TEvent> operator+(std::vector<TEvent> a, const std::vector<TEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(FileDialogTest, ListsMatchingFilesWithoutCaseThenDirectoriesThenParent) {
    open();
    EXPECT_EQ(dialog->directory, top);
    EXPECT_EQ(dialog->wildCard, "*.ELM");
    // Sorted without regard to case; by byte value "Old.Elm" and "WORK.ELM" would come before
    // "inbox.elm". Directories are listed whatever the wildcard says.
    const std::vector<std::string> expected = {"inbox.elm", "Old.Elm", "WORK.ELM",
                                               "Archive/",  "sub/",    "../"};
    EXPECT_EQ(listed(), expected);
}

TEST_F(FileDialogTest, StartsWithTheWildcardInTheFocusedInputLine) {
    open();
    EXPECT_EQ(dialog->fileName->text(), "*.ELM");
    EXPECT_TRUE(dialog->fileName->getState(sfSelected));
    // All five characters of "*.ELM" are selected, so the first typed key replaces them. The tests
    // that type a name right after open() depend on this.
    EXPECT_EQ(dialog->fileName->selEnd, 5);
}

TEST_F(FileDialogTest, StartsInTheCurrentDirectoryWhenTheWildcardHasNone) {
    char saved[PATH_MAX];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir((top + "/sub").c_str()), 0);
    TFileDialog here("*.ELM", "Open mailbox", "Choose the mail file", fdOpenButton, 1);
    // The old directory is restored before the checks, so they see the directory as it was when
    // the dialog was built.
    ASSERT_EQ(chdir(saved), 0);
    EXPECT_EQ(here.directory, top + "/sub");
    ASSERT_EQ(here.fileList->entries().size(), 2u);
    EXPECT_EQ(here.fileList->entries()[0].name, "deep.elm");
}

TEST_F(FileDialogTest, AStartingWildcardInAMissingDirectoryListsTheCurrentOne) {
    char saved[PATH_MAX];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(top.c_str()), 0);
    TFileDialog here(top + "/nowhere/*.ELM", "Open mailbox", "Choose the mail file", fdOpenButton,
                     1);
    ASSERT_EQ(chdir(saved), 0);
    // Only the directory part is given up; the wildcard after the last slash is kept and applied
    // to the current directory.
    EXPECT_EQ(here.directory, top);
    EXPECT_EQ(here.wildCard, "*.ELM");
    EXPECT_EQ(here.fileName->text(), "*.ELM");
    ASSERT_EQ(here.fileList->entries().size(), 6u);
    EXPECT_EQ(here.fileList->entries()[0].name, "inbox.elm");
    // A directory chosen in the list then names a place that exists.
    EXPECT_EQ(completeFileName(here.directory, "sub/" + here.wildCard, here.wildCard),
              top + "/sub/*.ELM");
}

TEST_F(FileDialogTest, DrawsTheListInTwoColumns) {
    open();
    const TFileList& list = *dialog->fileList;
    // 31 cells are two columns of 15 and a divider between them. Six entries fit into the eight
    // rows of the first column, so the second stays blank.
    EXPECT_EQ(list.size, (TPoint{31, 8}));
    EXPECT_EQ(rowOf(list, 0), " inbox.elm     \xB3" + std::string(15, ' '));
    EXPECT_EQ(rowOf(list, 3), " Archive/      \xB3" + std::string(15, ' '));
    EXPECT_EQ(rowOf(list, 5), " ../           \xB3" + std::string(15, ' '));
}

TEST_F(FileDialogTest, AnEntrysTextIsCutToTheCapacityItIsAskedWith) {
    open();
    TFileList& list = *dialog->fileList;
    ASSERT_EQ(list.entries()[3].name, "Archive");
    char text[12];
    std::memset(text, 'x', sizeof text);
    // The capacity includes the closing zero: "Archive/" needs 9, 8 drops the slash, and 1 leaves
    // room for the zero alone. With 0 not even that is written, so the x stays. An index past the
    // end gives an empty text.
    list.getText(text, 3, 9);
    EXPECT_STREQ(text, "Archive/");
    list.getText(text, 3, 8);
    EXPECT_STREQ(text, "Archive");
    list.getText(text, 3, 1);
    EXPECT_STREQ(text, "");
    text[0] = 'x';
    list.getText(text, 3, 0);
    EXPECT_EQ(text[0], 'x');
    list.getText(text, 99, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST_F(FileDialogTest, TheButtonsFollowTheOptions) {
    open(fdOKButton | fdClearButton | fdHelpButton);
    std::vector<std::string> titles;
    // Walking back from last() meets the buttons from top to bottom, three rows apart. Cancel is
    // there although no option asked for it.
    for (TView* v = dialog->last(); v != nullptr; v = v->prevView()) {
        if (auto* b = dynamic_cast<TButton*>(v)) {
            titles.push_back(b->title + "@" + std::to_string(b->origin.y));
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"O~K~@3", "~C~lear@6", "Cancel@9", "~H~elp@12"}));
}

TEST_F(FileDialogTest, EnterInTheInputLineGivesFileOpenWithTheFullPath) {
    open();
    // The typed name replaces the selected wildcard, and getFileName() puts the listed directory
    // in front of it.
    EXPECT_EQ(run(typed("inbox.elm") + std::vector<TEvent>{key(kbEnter)}), cmFileOpen);
    EXPECT_EQ(dialog->getFileName(), top + "/inbox.elm");
}

TEST_F(FileDialogTest, TheOpenButtonGivesFileOpen) {
    open();
    EXPECT_EQ(run(typed("WORK.ELM") + std::vector<TEvent>{key(kbAltO)}), cmFileOpen);
    EXPECT_EQ(dialog->getFileName(), top + "/WORK.ELM");
}

TEST_F(FileDialogTest, TheOKButtonGivesFileOpenToo) {
    open(fdOKButton);
    // The OK button also ends with cmFileOpen. cmOK is the result of choosing a file in the list
    // itself, as the next two tests show.
    EXPECT_EQ(run(typed("Old.Elm") + std::vector<TEvent>{key(kbAltK)}), cmFileOpen);
}

TEST_F(FileDialogTest, ADoubleClickOnAFileGivesOK) {
    open();
    // The first press and release focus item 2, WORK.ELM; the press marked as a double click then
    // chooses it.
    const std::vector<TEvent> events = {
        ScriptedRoot::mouseEvent(evMouseDown, onListRow(2)),
        ScriptedRoot::mouseEvent(evMouseUp, onListRow(2)),
        ScriptedRoot::mouseEvent(evMouseDown, onListRow(2), meDoubleClick)};
    EXPECT_EQ(run(events), cmOK);
    EXPECT_EQ(dialog->getFileName(), top + "/WORK.ELM");
}

TEST_F(FileDialogTest, SpaceOnAFileGivesOK) {
    open();
    // Tab goes from the input line to the list, Down from item 0 to item 1.
    EXPECT_EQ(run({key(kbTab), key(kbDown), key(' ')}), cmOK);
    EXPECT_EQ(dialog->getFileName(), top + "/Old.Elm");
}

TEST_F(FileDialogTest, EscAndCancelGiveCancel) {
    open();
    EXPECT_EQ(run({key(kbEsc)}), cmCancel);
    EXPECT_EQ(run({ScriptedRoot::mouseEvent(evMouseDown, onDialog(38, 6)),
                   ScriptedRoot::mouseEvent(evMouseUp, onDialog(38, 6))}),
              cmCancel);
}

TEST_F(FileDialogTest, MovingInTheListFillsTheInputLine) {
    open();
    // Three steps down reach item 3, a directory. The line then shows its name with the wildcard
    // behind it, a text that Enter can take as a place to list.
    run({key(kbTab), key(kbDown), key(kbDown), key(kbDown), key(kbEsc)});
    EXPECT_EQ(dialog->fileName->text(), "Archive/*.ELM");
    // The list still has the focus at item 3 from the run before, so two more steps reach the
    // parent at item 5.
    run({key(kbDown), key(kbDown), key(kbEsc)});
    EXPECT_EQ(dialog->fileName->text(), "../*.ELM");
}

TEST_F(FileDialogTest, EnterOnADirectoryEntersItAndStaysOpen) {
    open();
    // Ctrl+PgDn goes to the last entry, the parent, and Up to "sub" before it. Enter moves into it
    // without ending the dialog, so it is Esc that gives cmCancel.
    EXPECT_EQ(run({key(kbTab), key(kbCtrlPgDn), key(kbUp), key(kbEnter), key(kbEsc)}), cmCancel);
    EXPECT_EQ(dialog->directory, top + "/sub");
    EXPECT_EQ(listed(), (std::vector<std::string>{"deep.elm", "../"}));
    EXPECT_TRUE(dialog->fileList->getState(sfSelected));
}

TEST_F(FileDialogTest, TheParentEntryGoesUp) {
    open(fdOpenButton, "sub/*.ELM");
    ASSERT_EQ(dialog->directory, top + "/sub");
    // "sub" lists deep.elm and the parent, so one step down is enough.
    EXPECT_EQ(run({key(kbTab), key(kbDown), key(kbEnter), key(kbEsc)}), cmCancel);
    EXPECT_EQ(dialog->directory, top);
    EXPECT_EQ(dialog->wildCard, "*.ELM");
}

TEST_F(FileDialogTest, StartedOnTheRootItStaysInTheRoot) {
    struct Start {
        const char* wildcard;
        const char* kept;
    };
    // A bare "/" names no pattern, and "*" takes its place.
    for (const Start& start : {Start{"/", "*"}, Start{"/*.ELM", "*.ELM"}}) {
        SCOPED_TRACE(start.wildcard);
        dialog = std::make_unique<TFileDialog>(start.wildcard, "t", "l", fdOpenButton, 1);
        EXPECT_EQ(dialog->directory, "/");
        EXPECT_EQ(dialog->wildCard, start.kept);
        // The root has no parent entry; "..", "/" and "/.." typed all stay there.
        for (const TFileEntry& e : dialog->fileList->entries()) {
            EXPECT_NE(e.name, "..");
        }
        for (const char* typed : {"..", "/", "/.."}) {
            SCOPED_TRACE(typed);
            dialog->fileName->setText(typed);
            // setText replaces typing here, and the text is selected as it would be in a newly
            // opened dialog.
            dialog->fileName->selectAll(true);
            EXPECT_EQ(run({key(kbEnter), key(kbEsc)}), cmCancel);
            EXPECT_EQ(dialog->directory, "/");
            EXPECT_EQ(dialog->wildCard, start.kept);
        }
        dialog->fileName->setText("name.elm");
        // The root already ends in a slash, so joining must not add a second one.
        EXPECT_EQ(dialog->getFileName(), "/name.elm");
    }
}

TEST_F(FileDialogTest, ADirectoryTypedInTheLineIsEntered) {
    open();
    // The name has neither slash nor wildcard. As it names an existing directory, Enter moves
    // there instead of returning it as a file.
    run(typed("Archive") + std::vector<TEvent>{key(kbEnter), key(kbEsc)});
    EXPECT_EQ(dialog->directory, top + "/Archive");
    EXPECT_EQ(listed(), (std::vector<std::string>{"../"}));
}

TEST_F(FileDialogTest, ANewWildcardTypedInTheLineListsAgain) {
    open();
    run(typed("*.txt") + std::vector<TEvent>{key(kbEnter), key(kbEsc)});
    EXPECT_EQ(dialog->directory, top);
    EXPECT_EQ(dialog->wildCard, "*.txt");
    EXPECT_EQ(listed(), (std::vector<std::string>{"notes.txt", "Archive/", "sub/", "../"}));
}

TEST_F(FileDialogTest, AWildcardWithADirectoryMovesThere) {
    open();
    run(typed("sub/*.e?m") + std::vector<TEvent>{key(kbEnter), key(kbEsc)});
    EXPECT_EQ(dialog->directory, top + "/sub");
    EXPECT_EQ(dialog->wildCard, "*.e?m");
}

TEST_F(FileDialogTest, AWildcardInAMissingDirectoryChangesNothing) {
    open();
    run(typed("nowhere/*.elm") + std::vector<TEvent>{key(kbEnter), key(kbEsc)});
    EXPECT_EQ(dialog->directory, top);
    // The typed pattern was in lower case, so the upper-case one here shows that the old wildcard
    // was kept along with the directory.
    EXPECT_EQ(dialog->wildCard, "*.ELM");
}

TEST_F(FileDialogTest, AFileInAMissingDirectoryIsRefused) {
    open();
    // Enter leaves the dialog open because the name's directory does not exist; the Esc after it
    // ends the run.
    EXPECT_EQ(run(typed("nowhere/x.elm") + std::vector<TEvent>{key(kbEnter), key(kbEsc)}),
              cmCancel);
}

TEST_F(FileDialogTest, ANameWithoutExtensionGetsTheWildcards) {
    open(fdOKButton, "*.TXT");
    // No reply.TXT exists in the tree. A new name is accepted as long as its directory is there.
    EXPECT_EQ(run(typed("reply") + std::vector<TEvent>{key(kbEnter)}), cmFileOpen);
    EXPECT_EQ(dialog->getFileName(), top + "/reply.TXT");
}

TEST_F(FileDialogTest, TheNameGoesIntoABufferOfAGivenCapacity) {
    open(fdOKButton, "*.TXT");
    dialog->fileName->setText("reply");
    std::vector<char> buffer(PATH_MAX, 'x');
    dialog->getFileName(buffer.data(), buffer.size());
    EXPECT_EQ(std::string(buffer.data()), top + "/reply.TXT");
    char tiny[8];
    // The path does not fit into 8 bytes, and the result is an empty string rather than a path cut
    // short.
    dialog->getFileName(tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "");
}

TEST_F(FileDialogTest, ClearEndsAtOnce) {
    open(fdOpenButton | fdClearButton);
    // Enter would refuse this name, but Clear ends the dialog without checking the line.
    EXPECT_EQ(run(typed("nowhere/x") + std::vector<TEvent>{key(kbAltC)}), cmFileClear);
}

TEST_F(FileDialogTest, TheNameChosenIsRecordedInTheHistory) {
    open();
    run(typed("inbox.elm") + std::vector<TEvent>{key(kbEnter)});
    // The list is 1, as given in open(). The name is stored as it was typed, without the
    // directory.
    EXPECT_EQ(THistoryStore::shared().at(1, 0), "inbox.elm");
}

TEST_F(FileDialogTest, TypingInTheListSearchesByPrefix) {
    open();
    // Letters match the start of a name without regard to case, so "w" finds WORK.ELM at 2. Later
    // runs need no Tab, as the list keeps the focus; Home puts it back on the first item and
    // begins a new search.
    run({key(kbTab), key('w'), key(kbEsc)});
    EXPECT_EQ(dialog->fileList->focused, 2);
    // Both letters belong to one search, "Ol", which leads to Old.Elm at 1.
    run({key(kbHome), key('O'), key('l'), key(kbEsc)});
    EXPECT_EQ(dialog->fileList->focused, 1);
    run({key(kbHome), key('s'), key(kbEsc)});
    EXPECT_EQ(dialog->fileList->focused, 4);
    run({key(kbHome), key('.'), key(kbEsc)});
    EXPECT_EQ(dialog->fileList->focused, 5);
    // With Shift the search goes to the directories, here Archive at 3.
    run({key(kbHome), key('a', kbShift), key(kbEsc)});
    EXPECT_EQ(dialog->fileList->focused, 3);
}

TEST_F(FileDialogTest, Utf8NamesAreListedAsThemselvesAndFoundByTyping) {
    file("ünïcødé.ELM");
    file("日本語.ELM");
    open();
    // Names that begin beyond ASCII sort after the ASCII ones, still ahead of the directories.
    const std::vector<std::string> expected = {"inbox.elm",  "Old.Elm",  "WORK.ELM", "ünïcødé.ELM",
                                               "日本語.ELM", "Archive/", "sub/",     "../"};
    EXPECT_EQ(listed(), expected);
    const TFileList& list = *dialog->fileList;
    EXPECT_EQ(textOf(list, 3), " ünïcødé.ELM   │" + std::string(15, ' '));
    // Each of the three characters takes two cells: 1 + 6 + 4 + 4 blanks make the 15 cells of the
    // column.
    EXPECT_EQ(textOf(list, 4), " 日本語.ELM    │" + std::string(15, ' '));
    // Type-ahead in the list takes characters past ASCII too.
    run(std::vector<TEvent>{key(kbTab)} + typed("日") + std::vector<TEvent>{key(kbEsc)});
    EXPECT_EQ(dialog->fileList->focused, 4);
    // Backspace takes back a whole character of the search.
    run(std::vector<TEvent>{key(kbHome)} + typed("ü") + std::vector<TEvent>{key(kbBack)} +
        typed("日") + std::vector<TEvent>{key(kbEsc)});
    EXPECT_EQ(dialog->fileList->focused, 4);
    run(std::vector<TEvent>{key(kbHome)} + typed("ün") + std::vector<TEvent>{key(kbEsc)});
    EXPECT_EQ(dialog->fileList->focused, 3);
}

TEST_F(FileDialogTest, ATypedUtf8NameChoosesThatFile) {
    file("ünïcødé.ELM");
    file("日本語.ELM");
    for (const std::string name : {"ünïcødé.ELM", "日本語.ELM"}) {
        open();
        // The name has its extension already, so nothing is added, and its bytes come back as they
        // were typed.
        EXPECT_EQ(run(typed(name) + std::vector<TEvent>{key(kbEnter)}), cmFileOpen) << name;
        EXPECT_EQ(dialog->fileName->text(), name);
        EXPECT_EQ(dialog->getFileName(), top + "/" + name);
    }
}

TEST_F(FileDialogTest, AMoveInTheListStartsTheSearchAfresh) {
    open();
    // "o" finds Old.Elm; after Down the "i" is a search of its own and finds inbox.elm.
    run({key(kbTab), key('o'), key(kbDown), key('i'), key(kbEsc)});
    EXPECT_EQ(dialog->fileList->focused, 0);
}

TEST_F(FileDialogTest, ALetterThatMatchesNothingLeavesTheFocus) {
    open();
    // "w" finds item 2; "wq" starts no name, so the focus stays there.
    run({key(kbTab), key('w'), key('q'), key(kbEsc)});
    EXPECT_EQ(dialog->fileList->focused, 2);
}

TEST_F(FileDialogTest, TheInfoPaneShowsThePathAndTheFocusedEntry) {
    std::tm when{};
    // The year counts from 1900 and the month from 0, so 2 is March. With tm_isdst at -1, mktime
    // works out daylight saving itself. The time is set as local time, so the text expected below
    // holds in any time zone.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_isdst = -1;
    const std::time_t stamp = std::mktime(&when);
    utimbuf times{stamp, stamp};
    // Set before open(), because the entry's data is read together with the listing.
    ASSERT_EQ(utime((top + "/inbox.elm").c_str(), &times), 0);
    open();
    const TView* pane = nullptr;
    for (TView* v = dialog->first(); v != nullptr; v = v->nextView()) {
        if (dynamic_cast<TFileInfoPane*>(v) != nullptr) {
            pane = v;
        }
    }
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->getBounds(), TRect(1, 16, 48, 18));
    const std::string path = " " + top + "/*.ELM";
    EXPECT_EQ(rowOf(*pane, 0).substr(0, path.size()), path);
    // The second row has fixed columns: name from 0, size from 14, date from 25, time from 38. The
    // size is the 5 bytes of "hello", and 14:07 is shown on a 12-hour clock as 02:07p.
    const std::string line = rowOf(*pane, 1);
    EXPECT_EQ(line.substr(0, 14), " inbox.elm    ");
    EXPECT_EQ(line.substr(14, 11), "5          ");
    EXPECT_EQ(line.substr(25, 13), "Mar 05,2026  ");
    EXPECT_EQ(line.substr(38, 6), "02:07p");
}

TEST_F(FileDialogTest, OddBytesInANameAreListedAndDrawn) {
    // The name holds an ESC sequence and a BEL. The list has to keep these bytes unchanged, while
    // the drawing shows them as glyphs.
    const std::string odd = "odd\x1b[2J\x07.elm";
    file(odd);
    open();
    // "odd..." sorts between "inbox.elm" and "Old.Elm".
    ASSERT_GE(listed().size(), 2u);
    EXPECT_EQ(listed()[1], odd);
    // Column 0 is a blank and "odd" fills 1 to 3, so the ESC is in column 4 of row 1.
    EXPECT_EQ(dialog->fileList->cellAt(4, 1)->ch, U'←'); // the glyph of ESC
}

TEST_F(FileDialogTest, AStartingWildcardInAnUnreadableDirectoryListsTheCurrentOne) {
    lockDirectory();
    // Root reads every directory, so the check runs as nobody.
    EXPECT_EQ(runUnprivileged([&] {
                  if (chdir(top.c_str()) != 0) {
                      return 3;
                  }
                  TFileDialog here(top + "/locked/*.ELM", "t", "l", fdOpenButton, 1);
                  return here.directory == top && here.wildCard == "*.ELM" &&
                                 here.fileList->entries().size() == 7u
                             ? 0
                             : 1;
              }),
              0);
}

// The same dialog run on the application's memory screen, where its colours and message
// boxes can be seen.
class FileDialogOnScreenTest : public FileDialogTest {
protected:
    // The dialog is centred on the 80 x 23 desktop, which starts on screen row 1.
    static constexpr int left = 15;
    // (23 - 19) / 2 is row 2 of the desktop, which is row 3 of the screen. The underscore keeps
    // this apart from the fixture's path, top.
    static constexpr int top_ = 3;

    // Adds the events behind what the test has already queued on the screen, then executes the
    // dialog. Keys and actions pushed earlier therefore run first, and the Esc passed here comes
    // last.
    std::uint16_t runOnDesktop(const std::vector<TEvent>& events) {
        for (const TEvent& e : events) {
            app.screen.pushEvent(e);
        }
        return TProgram::deskTop->execView(dialog.get());
    }
    std::string screenText() const { return app.screen.rectText(0, 0, 80, 25); }
    std::uint8_t attr(int x, int y) const { return app.screen.attrAt(left + x, top_ + y); }

    // As a member of the derived class this is destroyed before the base's dialog would be.
    // TearDown() runs earlier than both and resets the dialog, so the dialog goes while the
    // application still exists.
    TestApp app;
};

TEST_F(FileDialogOnScreenTest, LooksAsUsersRememberIt) {
    open();
    std::vector<std::string> rows;
    // The rows are copied from inside the script, while the dialog is open; after runOnDesktop()
    // it has ended. Reading 47 cells from left + 1 leaves out the frame on both sides, so index 0
    // of a row is column 1 of the dialog.
    app.screen.pushAction([&] {
        for (int y = 0; y < 19; ++y) {
            rows.push_back(app.screen.rowText(top_ + y, left + 1, 47));
        }
    });
    runOnDesktop({key(kbEsc)});
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_NE(rows[0].find(" Open mailbox "), std::string::npos) << rows[0];
    EXPECT_EQ(rows[2], "  Choose the mail file" + std::string(25, ' '));
    EXPECT_EQ(rows[3], "   *.ELM" + std::string(22, ' ') + "\u2590\u2193\u258C    Open   \u2584  ");
    EXPECT_EQ(rows[5], "  Files" + std::string(40, ' '));
    EXPECT_EQ(rows[6], "   inbox.elm     \u2502" + std::string(18, ' ') + "Cancel  \u2584  ");
    EXPECT_EQ(rows[6 + 3], "   Archive/      \u2502" + std::string(29, ' '));
}

TEST_F(FileDialogOnScreenTest, DrawsInTheGrayDialogColours) {
    open();
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    // Collects six colours in a fixed order, the order of the expected lists below. It is called
    // once with the input line focused and once, after Tab, with the list focused.
    auto take = [&](std::vector<std::uint8_t>& out) {
        // list: focused item, next item, divider; input line selection; label; info pane.
        for (TPoint p : {TPoint{5, 6}, TPoint{5, 7}, TPoint{18, 6}, TPoint{4, 3}, TPoint{3, 2},
                         TPoint{3, 16}}) {
            out.push_back(attr(p.x, p.y));
        }
    };
    app.screen.pushAction([&] { take(before); });
    app.screen.pushKey(kbTab);
    app.screen.pushAction([&] { take(after); });
    runOnDesktop({key(kbEsc)});
    // Unfocused, the list shows its focused item yellow on cyan, the rest black on cyan,
    // dividers blue on cyan; the selected wildcard is white on green; the pane cyan on blue.
    EXPECT_EQ(before, (std::vector<std::uint8_t>{0x3E, 0x30, 0x31, 0x2F, 0x7F, 0x13}));
    // Focused, the item is white on green, and the line's text white on blue.
    EXPECT_EQ(after, (std::vector<std::uint8_t>{0x2F, 0x30, 0x31, 0x1F, 0x70, 0x13}));
}

TEST_F(FileDialogOnScreenTest, AWildcardInAMissingDirectorySaysSo) {
    open();
    std::string shown;
    for (const TEvent& e : typed("nowhere/*.elm")) {
        app.screen.pushEvent(e);
    }
    app.screen.pushKey(kbEnter);
    // Runs after Enter has opened the box and before the next Enter closes it, so the text of the
    // box is on the screen.
    app.screen.pushAction([&] { shown = screenText(); });
    app.screen.pushKey(kbEnter); // OK in the box
    // The final Esc can only give cmCancel if the dialog was still open once the box had gone.
    EXPECT_EQ(runOnDesktop({key(kbEsc)}), cmCancel);
    EXPECT_NE(shown.find("Invalid drive or directory:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("/nowhere'"), std::string::npos) << shown;
    EXPECT_EQ(dialog->directory, top);
}

// Typed, or chosen in the list: a directory that cannot be read gives the box a missing one
// gives, and the dialog stays where it was.
TEST_F(FileDialogOnScreenTest, AnUnreadableDirectorySaysSoAndTheDialogStays) {
    lockDirectory();
    const std::vector<std::vector<TEvent>> ways = {
        typed("locked"),
        typed("locked/*.TXT"),
        {key(kbTab), key('l', kbShift)}, // the list's search by letter for directories
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        // The dialog is opened inside the function, so that it is the unprivileged user who lists
        // the directory; root could read "locked" and no box would appear.
        EXPECT_EQ(runUnprivileged([&] {
                      open();
                      std::string shown;
                      for (const TEvent& e : ways[i]) {
                          app.screen.pushEvent(e);
                      }
                      app.screen.pushKey(kbEnter);
                      app.screen.pushAction([&] { shown = screenText(); });
                      app.screen.pushKey(kbEnter); // OK in the box
                      // A second copy is appended after the box has closed; the search below looks
                      // through both.
                      app.screen.pushAction([&] { shown += "\n" + screenText(); });
                      if (runOnDesktop({key(kbEsc)}) != cmCancel) {
                          return 1;
                      }
                      const bool said =
                          shown.find("Invalid drive or directory:") != std::string::npos &&
                          shown.find("/locked'") != std::string::npos;
                      const bool stayed = dialog->directory == top && dialog->wildCard == "*.ELM" &&
                                          dialog->fileList->entries().size() == 7u;
                      // 0 means the box appeared and the dialog kept its place, 2 that it did not
                      // keep it, 3 that the box was missing; 1 above is a wrong ending command.
                      return said ? (stayed ? 0 : 2) : 3;
                  }),
                  0);
    }
}

TEST_F(FileDialogOnScreenTest, AnImpossibleNameSaysSo) {
    open();
    std::string shown;
    // The same missing directory, but with a plain file name behind it: the box now complains
    // about the name instead of the directory.
    for (const TEvent& e : typed("nowhere/x.elm")) {
        app.screen.pushEvent(e);
    }
    app.screen.pushKey(kbEnter);
    app.screen.pushAction([&] { shown = screenText(); });
    app.screen.pushKey(kbEnter);
    EXPECT_EQ(runOnDesktop({key(kbEsc)}), cmCancel);
    EXPECT_NE(shown.find("Invalid file name."), std::string::npos) << shown;
}

TEST_F(FileDialogOnScreenTest, AFileChosenEndsTheDialogWithoutABox) {
    open();
    std::string shown;
    for (const TEvent& e : typed("inbox.elm")) {
        app.screen.pushEvent(e);
    }
    app.screen.pushKey(kbEnter);
    // No further events are needed, because the Enter already queued ends the dialog.
    EXPECT_EQ(runOnDesktop({}), cmFileOpen);
    EXPECT_EQ(screenText().find("Invalid"), std::string::npos);
    EXPECT_EQ(dialog->getFileName(), top + "/inbox.elm");
}

TEST_F(FileDialogOnScreenTest, AModelessDialogPassesItsResultOnInsteadOfEndingTheProgram) {
    open();
    // The desktop takes over the dialog, so the fixture's pointer is empty and TearDown() has
    // nothing to reset. The returned pointer is kept to read the name later.
    TFileDialog* modeless = TProgram::deskTop->insert(std::move(dialog));
    for (const TEvent& e : typed("new.elm")) {
        app.screen.pushEvent(e);
    }
    app.screen.pushKey(kbEnter);
    // The program runs on to the end of its script; the command reaches the application.
    EXPECT_TRUE(app.runScript());
    // A modeless dialog has no execView() to return its result from, so cmFileOpen arrives among
    // the application's commands, once and without any other.
    EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmFileOpen});
    EXPECT_EQ(modeless->getFileName(), top + "/new.elm");
}

TEST_F(FileDialogOnScreenTest, AModelessDialogHoldingAWildcardLetsTheProgramQuit) {
    open();
    TProgram::deskTop->insert(std::move(dialog));
    // The line still holds "*.ELM", which Enter would take as a request to list again. Quitting
    // must not be held up by that.
    app.screen.pushCommand(cmQuit);
    // The program ends at the quit, before the script runs out, and shows no box.
    EXPECT_FALSE(app.runScript());
    EXPECT_EQ(screenText().find("Invalid"), std::string::npos);
}

TEST_F(FileDialogOnScreenTest, AModelessDialogHoldingANameItWouldRefuseStillCloses) {
    open();
    TFileDialog* modeless = TProgram::deskTop->insert(std::move(dialog));
    // Enter would refuse this name with a box, as its directory is missing. Closing skips that
    // check.
    modeless->fileName->setText("nowhere/at/all.elm");
    modeless->close();
    // The pointer now serves only for the lookup; -1 means that the desktop no longer holds the
    // dialog.
    EXPECT_EQ(TProgram::deskTop->indexOf(modeless), -1);
    EXPECT_EQ(screenText().find("Invalid"), std::string::npos);
}

TEST_F(FileDialogOnScreenTest, ButtonsAndTheHistoryButtonInTheGrayDialogColours) {
    open(fdOpenButton);
    std::vector<std::uint8_t> seen;
    app.screen.pushAction([&] {
        // Open (default, not focused): hot letter, title, shadow; Cancel's title; the history
        // button's side block and arrow.
        for (TPoint p : {TPoint{38, 3}, TPoint{39, 3}, TPoint{45, 3}, TPoint{45, 4}, TPoint{37, 6},
                         TPoint{31, 3}, TPoint{32, 3}}) {
            // The order of the points is the order of the expected colours: 0x2E for the hot
            // letter at (38, 3), 0x2B for the title beside it, and so on to 0x20 for the arrow at
            // (32, 3).
            seen.push_back(attr(p.x, p.y));
        }
    });
    runOnDesktop({key(kbEsc)});
    // Yellow on green, light cyan on green, black on light gray twice, black on green, green
    // on light gray, black on green.
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{0x2E, 0x2B, 0x70, 0x70, 0x20, 0x72, 0x20}));
}

TEST_F(FileDialogOnScreenTest, TheFocusedButtonIsWhiteAndTakesOverTheDefaultLook) {
    open(fdOpenButton);
    std::vector<std::uint8_t> seen;
    // Each call adds a pair, Open first and Cancel second, so the four values below are two
    // moments in time.
    auto take = [&] {
        seen.push_back(attr(39, 3)); // Open's title
        seen.push_back(attr(38, 6)); // Cancel's title
    };
    app.screen.pushKey(kbTab);
    // The first Tab goes to the list and the second to Open; the third, after the first sample,
    // moves on to Cancel.
    app.screen.pushKey(kbTab);
    app.screen.pushAction(take);
    app.screen.pushKey(kbTab);
    app.screen.pushAction(take);
    runOnDesktop({key(kbEsc)});
    // Open focused: white on green, Cancel black on green; then Cancel focused and white,
    // Open no longer the default: black on green.
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{0x2F, 0x20, 0x20, 0x2F}));
}

} // namespace
