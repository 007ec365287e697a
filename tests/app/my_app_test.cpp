// The application shell on the memory screen: menus, status line, About and out-of-memory
// boxes, and the free-memory figure.

#include "tests/support/mail_app.h"

#include "app/free.h"
#include "app/my_app.h"
#include "tv/keys.h"
#include "tv/menu_bar.h"
#include "tv/status_line.h"
#include "views/mail_commands.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <regex>
#include <sstream>

namespace {

using mail_test::MailApp;

// The days from one date in the compiler's form "Mmm dd yyyy" to another.
long daysBetween(const std::string& from, const std::string& to) {
    // Turns a date into a count of whole days since the epoch, so that two dates can be subtracted
    // across month and year ends. The division drops the fraction, hence both dates must be taken
    // at the same hour.
    const auto dayNumber = [](const std::string& date) {
        // Zeroing also leaves tm_isdst at 0, so mktime reads both dates in standard time and a
        // change to daylight saving between them does not shorten a day.
        std::tm day{};
        // A blank in the format matches a run of blanks, so a padded day as in "Jan  5 2024"
        // parses as well as "Jan 15 2024".
        std::istringstream(date) >> std::get_time(&day, "%b %d %Y");
        // Noon keeps the time away from the day's edge: a zone offset of up to eleven hours either
        // way leaves it in the same UTC day, so the division gives the expected number.
        day.tm_hour = 12;
        return static_cast<long>(std::mktime(&day) / (24 * 60 * 60));
    };
    // Negative when the second date is the earlier one; the caller takes the absolute value.
    return dayNumber(to) - dayNumber(from);
}

TEST(MyAppTest, MenuBarAndStatusLine) {
    MailApp m;
    m.run();
    // The titles take 24 cells and the blanks 36, which makes the 60 compared. The right end of
    // the row is left out because the free-memory figure stands there and varies.
    EXPECT_EQ(m.row(0).substr(0, 60), "  File  Messages  Window" + std::string(36, ' '));
    EXPECT_EQ(m.row(24), " Alt-F3 Close │ Wrenquill" + std::string(55, ' '));
}

TEST(MyAppTest, FileMenu) {
    MailApp m;
    // The rectangle is 31 cells wide and 8 high from column 1, row 1, just under the bar. It takes
    // in a blank column on either side of the frame, so a menu that is too wide or shifted fails
    // too.
    EXPECT_EQ(m.shot({kbAltF}, 1, 1, 31, 8), " ┌───────────────────────────┐ \n"
                                             " │ Open mailbox           F3 │ \n"
                                             " │ Send mail              F4 │ \n"
                                             " │ Outgoing mail             │ \n"
                                             " ├───────────────────────────┤ \n"
                                             " │ About Wrenquill  Shift-F1 │ \n"
                                             " │ Exit                Alt-X │ \n"
                                             " └───────────────────────────┘ ");
}

TEST(MyAppTest, MessagesMenu) {
    MailApp m;
    // No mailbox is open, so the message commands are disabled here. The comparison is of text,
    // which leaves the colours of disabled items out of it. Three, three, two, three and two items
    // with four separators and two borders make the 19 rows.
    EXPECT_EQ(m.shot({kbAltM}, 7, 1, 28, 19), " ┌────────────────────────┐ \n"
                                              " │ Reply            Alt-R │ \n"
                                              " │ Reply to Sender  Alt-S │ \n"
                                              " │ Reply to Author  Alt-A │ \n"
                                              " ├────────────────────────┤ \n"
                                              " │ Overview         Alt-O │ \n"
                                              " │ Header           Alt-H │ \n"
                                              " │ View message     Alt-V │ \n"
                                              " ├────────────────────────┤ \n"
                                              " │ Raw message     Ctrl-U │ \n"
                                              " │ Attachments...         │ \n"
                                              " ├────────────────────────┤ \n"
                                              " │ Find...         Ctrl-F │ \n"
                                              " │ Find next       Ctrl-L │ \n"
                                              " │ Order...               │ \n"
                                              " ├────────────────────────┤ \n"
                                              " │ Save                F2 │ \n"
                                              " │ Save quoted    Ctrl-F2 │ \n"
                                              " └────────────────────────┘ ");
}

TEST(MyAppTest, WindowMenu) {
    MailApp m;
    // The frame begins at column 18, under the first letter of the title Window, as the other two
    // menus begin under theirs at columns 2 and 8.
    EXPECT_EQ(m.shot({kbAltW}, 17, 1, 22, 7), " ┌──────────────────┐ \n"
                                              " │ Resize   Ctrl-F5 │ \n"
                                              " │ Zoom          F5 │ \n"
                                              " │ Next          F6 │ \n"
                                              " │ Previous  Alt-F6 │ \n"
                                              " │ Close     Alt-F3 │ \n"
                                              " └──────────────────┘ ");
}

// Plays each command twice, first through the menu and then by its shortcut, and expects it
// recorded once for each way. A new item with a shortcut belongs in the table; items without one
// have their own tests below.
TEST(MyAppTest, MenuItemsIssueTheirCommands) {
    // Every item chosen by its hot letter, and every shortcut key with the menus closed.
    struct Case {
        std::uint16_t menu;
        // Lower case, and unique within its menu but not across menus: 'o' is Open mailbox under
        // Alt-F and Overview under Alt-M. It need not be the item's first letter, as with 'e' for
        // Save.
        char letter;
        std::uint16_t key;
        std::uint16_t command;
    };
    const Case cases[] = {
        {kbAltF, 'o', kbF3, cmOpenMailbox},
        {kbAltF, 's', kbF4, cmSendMail},
        {kbAltF, 'a', kbShiftF1, cmAbout},
        {kbAltF, 'x', kbAltX, cmQuit},
        {kbAltM, 'r', kbAltR, cmReply},
        {kbAltM, 's', kbAltS, cmReplyToSender},
        {kbAltM, 'a', kbAltA, cmReplyToAuthor},
        {kbAltM, 'o', kbAltO, cmOverview},
        {kbAltM, 'h', kbAltH, cmHeader},
        {kbAltM, 'v', kbAltV, cmViewMessage},
        {kbAltM, 'e', kbF2, cmSave},
        {kbAltM, 'q', kbCtrlF2, cmSaveQuoted},
        {kbAltM, 'w', kbCtrlU, cmRawMessage},
        {kbAltM, 'f', kbCtrlF, cmFind},
        {kbAltM, 'n', kbCtrlL, cmFindNext},
        {kbAltW, 'r', kbCtrlF5, cmResize},
        {kbAltW, 'z', kbF5, cmZoom},
        {kbAltW, 'n', kbF6, cmNext},
        {kbAltW, 'p', kbAltF6, cmPrev},
        {kbAltW, 'c', kbAltF3, cmClose},
    };
    for (const Case& c : cases) {
        // A new application for each case, so the recorded list starts empty and no open menu or
        // enabled command carries over.
        MailApp m;
        m.app->swallowCommands = true;
        // This first run brings the idle call that disables the message commands when no window is
        // open. Enabling the command before it would be undone.
        m.run();
        // Enabled as a window in front would have them, until the next idle call.
        TView::enableCommands({c.command});
        m.keys({c.menu, static_cast<std::uint16_t>(c.letter)});
        // Needed again, because the idle calls while the menu keys were played have disabled the
        // message commands once more.
        TView::enableCommands({c.command});
        m.keys({c.key});
        // Comparing the whole list also catches a key that issues a second command or a wrong one,
        // which a search for the expected command would miss.
        EXPECT_EQ(m.app->commands, (std::vector<std::uint16_t>{c.command, c.command}))
            << "item " << c.letter << " of menu " << c.menu;
    }
}

TEST(MyAppTest, AttachmentsAndOrderHaveTheirHotLettersAndNoKey) {
    // The first letters are taken in this menu, 'a' by Reply to Author and 'o' by Overview, so
    // these items answer to a letter inside their names.
    for (const auto& [letter, command] :
         {std::pair<char, std::uint16_t>{'m', cmAttachments}, {'d', cmOrder}}) {
        MailApp m;
        m.app->swallowCommands = true;
        m.run();
        TView::enableCommands({command});
        m.keys({kbAltM, static_cast<std::uint16_t>(letter)});
        EXPECT_EQ(m.app->commands, (std::vector<std::uint16_t>{command})) << letter;
    }
}

TEST(MyAppTest, OutgoingMailHasItsHotLetterAndNoKey) {
    MailApp m;
    m.app->swallowCommands = true;
    // No command is enabled by hand here: unlike the message commands, this one must work with no
    // window open. Its letter is 'g' because 'o' belongs to Open mailbox in the same menu.
    m.keys({kbAltF, 'g'});
    EXPECT_EQ(m.app->commands, (std::vector<std::uint16_t>{cmOutgoingMail}));
}

TEST(MyAppTest, StatusLineKeys) {
    MailApp m;
    m.run();
    const auto* items = TProgram::statusLine->items();
    ASSERT_NE(items, nullptr);
    // Fatal checks, since the lines below index the items and a shorter list would be read past
    // its end.
    ASSERT_EQ(items->size(), 3u);
    EXPECT_EQ((*items)[0].text, "");
    EXPECT_EQ((*items)[0].keyCode, kbF10);
    EXPECT_EQ((*items)[0].command, cmMenu);
    // F1, the help, is a binding that shows nothing, so the line reads as it always did.
    EXPECT_EQ((*items)[1].text, "");
    EXPECT_EQ((*items)[1].keyCode, kbF1);
    EXPECT_EQ((*items)[1].command, cmHelp);
    // The tildes mark the highlighted part and are not drawn, so the screen shows "Alt-F3 Close".
    EXPECT_EQ((*items)[2].text, "~Alt-F3~ Close");
    EXPECT_EQ((*items)[2].keyCode, kbAltF3);
    EXPECT_EQ((*items)[2].command, cmClose);
    // F10 opens the menu bar on its first menu.
    EXPECT_EQ(m.shot({kbF10, kbDown}, 1, 2, 31, 1), " │ Open mailbox           F3 │ ");
}

TEST(MyAppTest, AboutBoxHasAYesButtonAndTheBuildDate) {
    MailApp m;
    m.screen->pushKey(kbShiftF1);
    std::string shown;
    // Read while the box is up, between the key that opens it and the Esc that closes it; after
    // the run there would be nothing left to read.
    m.screen->pushAction([&] { shown = m.screen->rectText(20, 7, 40, 9); });
    m.screen->pushKey(kbEsc);
    m.run();
    // "Mmm dd yyyy" as the compiler gives the date of the program's build: the day this test
    // was compiled, or the day next to it when the build ran across midnight.
    const std::string text = aboutText();
    // The day's first place may be a blank, as in "Jan  5 2024". The pattern alone would accept a
    // day such as 39; the comparison with the build date below narrows it.
    const std::regex form(
        "Wrenquill\ncompiled on\n"
        "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] 20[0-9]{2}");
    EXPECT_TRUE(std::regex_match(text, form)) << text;
    // The date is what follows the last newline. Without a newline, npos + 1 wraps to 0 and the
    // whole text is taken, so a failed match above still leads to a readable failure here.
    const std::string date = text.substr(text.rfind('\n') + 1);
    EXPECT_LE(std::abs(daysBetween(date, __DATE__)), 1) << date;
    EXPECT_NE(shown.find("Information"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Wrenquill"), std::string::npos) << shown;
    EXPECT_NE(shown.find("compiled on"), std::string::npos) << shown;
    EXPECT_NE(shown.find(date), std::string::npos) << shown;
    EXPECT_NE(shown.find("Yes"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("OK"), std::string::npos) << shown;
    // Esc closed it and left nothing behind.
    EXPECT_EQ(m.windows().size(), 0u);
    EXPECT_EQ(m.row(10).find("Information"), std::string::npos);
}

TEST(MyAppTest, AboutBoxClosesWithYes) {
    MailApp m;
    m.run();
    // Rows 1 to 23 are the desktop alone. The menu bar is left out because its free-memory figure
    // may change between the two readings.
    const std::string desktop = m.rows(1, 23);
    std::string withBox;
    std::string afterYes;
    m.screen->pushKey(kbShiftF1);
    m.screen->pushAction([&] { withBox = m.rows(1, 23); });
    m.screen->pushKey('y');
    // Taken in the same run, right after the 'y', so it shows what that key did.
    m.screen->pushAction([&] { afterYes = m.rows(1, 23); });
    m.run();
    // Without this check a box that never appeared would pass, as the desktop would then equal
    // itself.
    EXPECT_NE(withBox, desktop);
    EXPECT_EQ(afterYes, desktop);
    EXPECT_EQ(m.app->commands, (std::vector<std::uint16_t>{cmAbout}));
}

} // namespace
