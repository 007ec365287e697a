// The help window: F1 from anywhere, its text built from the key table and the menus, and Esc.

#include "tests/support/mail_app.h"

#include "app/help_window.h"
#include "base/settings.h"
#include "tv/keys.h"
#include "tv/line_scroller.h"
#include "tv/menu.h"
#include "tv/menu_bar.h"
#include "tv/menu_item.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using mail_test::MailApp;

// The help's lines, read while it is up.
std::vector<std::string> helpLines(MailApp& m) {
    std::vector<std::string> lines;
    m.screen->pushKey(kbF1);
    m.screen->pushAction([&] {
        if (auto* help = dynamic_cast<THelpWindow*>(m.front()))
            lines = help->text->lines();
    });
    m.screen->pushKey(kbEsc);
    m.run();
    return lines;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The two-column rows under each heading: a heading is a line indented by two blanks or none;
// its rows are indented further and hold the keys (or the file), two blanks or more, and the
// text.
std::map<std::string, std::vector<std::pair<std::string, std::string>>>
sections(const std::vector<std::string>& lines) {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> out;
    std::string heading;
    for (const std::string& line : lines) {
        if (line.rfind("    ", 0) == 0) {
            const std::string row = trimmed(line);
            const auto gap = row.find("  ");
            if (gap == std::string::npos)
                out[heading].emplace_back(row, "");
            else
                out[heading].emplace_back(row.substr(0, gap), trimmed(row.substr(gap)));
        } else if (!line.empty()) {
            heading = trimmed(line);
        }
    }
    return out;
}

bool lists(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& keys,
           const std::string& does) {
    for (const auto& [k, d] : rows) {
        if (k == keys && d == does)
            return true;
    }
    return false;
}

// Every key that the windows take, and what it does, by place: written from the program's
// rules, not from the help's table.
TEST(HelpTest, ListsEveryKeyWhereItWorks) {
    MailApp m;
    const auto help = sections(helpLines(m));
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"Everywhere", "F1", "this help"},
        {"Everywhere", "Ctrl-Z", "suspend (the terminal's suspend key); fg resumes"},
        {"Outside dialogs", "F10", "the menu bar"},
        {"Outside dialogs", "Alt-F, Alt-M, Alt-W", "the File, Messages and Window menus"},
        {"In the overview", "Up, Down", "previous, next message"},
        {"In the overview", "PgUp, PgDn", "a page of messages up, down"},
        {"In the overview", "Home, End", "first, last line shown"},
        {"In the overview", "Ctrl-PgUp, Ctrl-PgDn", "first, last message"},
        {"In the overview", "Enter", "bring up the message window"},
        {"In the message and header windows", "Up, Down", "a line up, down"},
        {"In the message and header windows", "Left, Right", "a column left, right"},
        {"In the message and header windows", "PgUp, PgDn", "a page up, down"},
        {"In the message and header windows", "Home, End", "first, last column"},
        {"In the message and header windows", "Ctrl-PgUp, Ctrl-PgDn", "first, last line"},
        {"In the message and header windows", "Ctrl-Left, Ctrl-Right", "previous, next message"},
        {"Moving a window (Ctrl-F5)", "arrows", "move it"},
        {"Moving a window (Ctrl-F5)", "Shift-arrows", "resize it"},
        {"Moving a window (Ctrl-F5)", "Enter", "keep the change"},
        {"Moving a window (Ctrl-F5)", "Esc", "undo it"},
        {"In the menus", "Esc", "close the menu"},
        {"In dialogs", "Tab, Shift-Tab", "next, previous control"},
        {"In dialogs", "Esc, Alt-F3", "close the dialog"},
        {"In the Outgoing mail window", "Enter, V", "show the file"},
        {"In the Outgoing mail window", "S", "send a file not sent"},
        {"In the Outgoing mail window", "D", "delete a file not sent"},
        {"In the Outgoing mail window", "Esc", "close the window"},
        {"In an outgoing file", "Esc", "close it"},
        {"In this help", "Esc", "close the help"},
    };
    for (const auto& [where, keys, does] : expected) {
        ASSERT_TRUE(help.count(where)) << "no heading " << where;
        EXPECT_TRUE(lists(help.at(where), keys, does)) << where << ": " << keys << " " << does;
    }
}

// Every item of the menus, with its key, under its menu; and every key of the status line.
TEST(HelpTest, ListsTheMenusWithTheirKeys) {
    MailApp m;
    const std::vector<std::string> lines = helpLines(m);
    const auto help = sections(lines);
    const TMenu& bar = *TProgram::menuBar->menu;
    ASSERT_EQ(bar.count(), 3);
    const std::map<std::string, std::string> headings = {{"~F~ile", "File (Alt-F)"},
                                                         {"~M~essages", "Messages (Alt-M)"},
                                                         {"~W~indow", "Window (Alt-W)"}};
    int items = 0;
    for (const auto& top : bar.items) {
        ASSERT_TRUE(headings.count(top->name)) << top->name;
        const std::string& heading = headings.at(top->name);
        ASSERT_TRUE(help.count(heading)) << heading;
        for (const auto& item : top->subMenu->items) {
            if (item->isSeparator())
                continue;
            ++items;
            std::string name;
            for (char c : item->name)
                if (c != '~')
                    name += c;
            // An item without a shortcut shows no key text; one with a shortcut names it.
            EXPECT_EQ(item->param.empty(), item->keyCode == kbNoKey) << name;
            EXPECT_TRUE(lists(help.at(heading), name, item->param)) << heading << ": " << name;
        }
    }
    EXPECT_GE(items, 4 + 8 + 5) << "the items of the File, Messages and Window menus";
    // The status line's keys: F10 and F1 above, Alt-F3 as the Window menu's Close.
    EXPECT_TRUE(lists(help.at("Window (Alt-W)"), "Close", "Alt-F3"));
}

TEST(HelpTest, ListsTheFilesReadAndWritten) {
    MailApp m;
    std::strcpy(settings.RECPATH, "/home/ann/mail/received/");
    std::strcpy(settings.SENDPATH, "/home/ann/mail/sent/");
    std::strcpy(settings.MAILS, "ANN");
    std::strcpy(settings.EDITOR, "/usr/bin/nano");
    const auto help = sections(helpLines(m));
    settings = Settings();
    ASSERT_TRUE(help.count("Files"));
    const auto& files = help.at("Files");
    EXPECT_TRUE(lists(files, "Mailboxes, only read", "/home/ann/mail/received/*.ELM"));
    EXPECT_TRUE(
        lists(files, "Outgoing messages, created", "/home/ann/mail/sent/ANN.001 to ANN.999"));
    EXPECT_TRUE(lists(files, "The send script, appended to", "/home/ann/mail/sent/distrib.x"));
    EXPECT_TRUE(
        lists(files, "Saved messages, appended to", "the .TXT file chosen with F2 or Ctrl-F2"));
    EXPECT_TRUE(lists(files, "The editor, run on each one", "/usr/bin/nano"));
    bool configuration = false;
    for (const auto& [what, where] : files)
        configuration =
            configuration || (what == "Configuration, read at start" && where.size() > 4 &&
                              where.compare(where.size() - 4, 4, ".CFG") == 0);
    EXPECT_TRUE(configuration);
}

// F1 shows the help over the desktop; Esc gives back the screen as it was.
TEST(HelpTest, F1ShowsItAndEscClosesIt) {
    MailApp m;
    m.run();
    // The figure in the menu row may change meanwhile; the rest must come back as it was.
    const std::string before = m.rows(1, 24);
    const std::string shown = m.shot({kbF1}, 1, 1, 78, 5);
    EXPECT_EQ(shown,
              "╔═[■]═══════════════════════════════ Help ═══════════════════════════════[↑]═╗\n"
              "║Keys                                                                        ▲\n"
              "║                                                                            ■\n"
              "║  Everywhere                                                                ▒\n"
              "║    F1                      this help                                       ▒");
    m.keys({kbEsc});
    EXPECT_EQ(m.rows(1, 24), before);
    EXPECT_EQ(m.front(), TProgram::deskTop->first());
    EXPECT_EQ(dynamic_cast<THelpWindow*>(m.front()), nullptr);
}

// Paging shows the rest; the end of the text is its files.
TEST(HelpTest, ScrollsToItsEnd) {
    MailApp m;
    const std::string end = m.shot({kbF1, kbCtrlPgDn}, 1, 2, 78, 22);
    EXPECT_NE(end.find("The editor, run on each one"), std::string::npos) << end;
    EXPECT_EQ(end.find("Everywhere"), std::string::npos) << end;
    m.keys({kbEsc});
}

// Also over a dialog: the help comes in front of it, and Esc goes back to the dialog. A second
// F1 inside the help opens no second one.
TEST(HelpTest, WorksInADialogAndOpensOnce) {
    MailApp m;
    std::string inDialog, inHelp, afterHelp;
    m.screen->pushKey(kbF3);
    m.screen->pushAction([&] { inDialog = m.rows(0, 25); });
    m.screen->pushKey(kbF1);
    m.screen->pushKey(kbF1);
    m.screen->pushAction([&] { inHelp = m.rows(0, 25); });
    m.screen->pushKey(kbEsc);
    m.screen->pushAction([&] { afterHelp = m.rows(0, 25); });
    m.screen->pushKey(kbEsc);
    m.run();
    EXPECT_NE(inDialog.find("Open mailbox"), std::string::npos);
    EXPECT_NE(inHelp.find(" Help "), std::string::npos);
    EXPECT_EQ(afterHelp, inDialog) << "one Esc closed the help alone";
    EXPECT_EQ(m.windows().size(), 0u) << "the second Esc closed the dialog";
}

} // namespace
