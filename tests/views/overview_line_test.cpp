// The overview's line for one message.

#include "mailbox/message_arena.h"
#include "mailbox/message_date.h"
#include "mailbox/message_info.h"
#include "tv/cell_text.h"
#include "views/overview_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

// The records' texts live in an arena that outlives them.
MessageArena arena;

// An absent text is left unset, which is a different record from one with an empty text; a null
// date stands for a message without a date line.
MessageInfo message(std::optional<std::string> sender, std::optional<std::string> from,
                    std::optional<std::string> subject, bool urgent = false, bool expired = false,
                    const char* date = nullptr) {
    HeaderValues values;
    if (date != nullptr) {
        values.setDate(parseDate(date));
    }
    if (sender) {
        values.setText(HeaderText::sender, *sender);
    }
    if (from) {
        values.setText(HeaderText::from, *from);
    }
    if (subject) {
        values.setText(HeaderText::subject, *subject);
    }
    if (urgent) {
        values.markUrgent();
    }
    if (expired) {
        values.markExpired();
    }
    MessageInfo info;
    info.setHeaderValues(values, arena);
    return info;
}

// One cell on the screen but three bytes in UTF-8, so the checks that cut by bytes have to count
// it as three.
constexpr const char* bar = "│";

TEST(OverviewLineTest, FieldsSitInTheirColumns) {
    const std::string line = overviewLine(message("ann@x.org", "Ann Smith", "Lunch"));
    // The fields are 2, 8, 20 and 50 cells wide with three bars between them, 83 in all. The
    // sender is cut to 8, and "Lunch" gets 45 blanks to fill 50.
    EXPECT_EQ(line, std::string("  ") + bar + "ann@x.or" + bar + "Ann Smith           " + bar +
                        "Lunch" + std::string(45, ' '));
    // 83 cells on screen.
    EXPECT_EQ(cellWidth(line), 83);
}

TEST(OverviewLineTest, Flags) {
    struct Case {
        bool urgent;
        bool expired;
        std::string start;
    };
    for (const Case& c : {Case{false, false, "  "}, Case{true, false, "P "},
                          Case{false, true, " E"}, Case{true, true, "PE"}}) {
        const std::string line = overviewLine(message("a", "b", "c", c.urgent, c.expired));
        // Compares the first five bytes: two flags and the three bytes of the bar. Each flag has
        // its own cell, so E stays in the second one when P is missing.
        EXPECT_EQ(line.substr(0, 2 + std::strlen(bar)), c.start + bar) << c.urgent << c.expired;
    }
}

TEST(OverviewLineTest, MissingValuesAreBlanks) {
    const std::string line = overviewLine(message(std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(line, std::string("  ") + bar + std::string(8, ' ') + bar + std::string(20, ' ') +
                        bar + std::string(50, ' '));
    // Empty values look the same as missing ones.
    EXPECT_EQ(overviewLine(message("", "", "")), line);
}

TEST(OverviewLineTest, LongValuesAreCutWithoutAMark) {
    const std::string from = "Bartholomew Featherstonehaugh <bart@example.org>";
    const std::string subject(70, 's');
    // Cut at exactly 8, 20 and 50 cells, with no dots or other sign that something is missing.
    EXPECT_EQ(overviewLine(message("someone@example.org", from, subject)),
              std::string("  ") + bar + "someone@" + bar + "Bartholomew Feathers" + bar +
                  std::string(50, 's'));
}

TEST(OverviewLineTest, CutsAndPaddingCountCells) {
    // "Zoë Müller" is 10 cells in 12 bytes; "日本語" is three wide characters, six cells.
    const std::string line = overviewLine(message("zoë@x.de", "Zoë Müller", "日本語のメール"));
    EXPECT_EQ(line, std::string("  ") + bar + "zoë@x.de" + bar + "Zoë Müller          " + bar +
                        "日本語のメール" + std::string(36, ' '));
    EXPECT_EQ(cellWidth(line), 83);
    EXPECT_EQ(shownText(line), line);
}

TEST(OverviewLineTest, AWideCharacterThatDoesNotFitLeavesABlank) {
    // Nineteen cells of letters, then a wide character at cells 20 and 21 of the field.
    const std::string from = std::string(19, 'a') + "語b";
    const std::string subject = std::string(49, 's') + "語";
    const std::string line = overviewLine(message("a", from, subject));
    EXPECT_EQ(line, std::string("  ") + bar + "a       " + bar + std::string(19, 'a') + " " + bar +
                        std::string(49, 's') + " ");
}

TEST(OverviewLineTest, EachFieldIsReadOnItsOwn) {
    // A sender cut after a lone lead byte, a from ending in one: neither joins what follows.
    const std::string line = overviewLine(message("abcdefg\xC3", "Ren\xC3", "\xB3x"));
    EXPECT_EQ(shownText(line), std::string("  ") + bar + "abcdefg├" + bar + "Ren├" +
                                   std::string(16, ' ') + bar + "│x" + std::string(48, ' '));
    EXPECT_EQ(cellWidth(line), 83);
}

TEST(OverviewLineTest, ControlBytesShowAsGlyphs) {
    const std::string line = overviewLine(message("a\x1b[2Jb", "\x07", "\x1b]0;title\x07"));
    // The checks are on the text as the screen shows it. Each control byte becomes one glyph of
    // one cell, so the padding still comes out right: 6 + 2, 1 + 19 and 10 + 40 cells.
    const std::string shown = shownText(line);
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
    EXPECT_EQ(shown.find('\x07'), std::string::npos);
    EXPECT_EQ(shown, std::string("  ") + bar + "a←[2Jb  " + bar + "•" + std::string(19, ' ') + bar +
                         "←]0;title•" + std::string(40, ' '));
}

TEST(OverviewLineTest, AWiderListGivesTheSubjectTheRestAndFromAHundredCellsADate) {
    // Longer than the widest subject field below, so it fills the field at each width and the
    // expected lines need no padding.
    const std::string subject(200, 's');
    const MessageInfo info =
        message("ann@x.org", "Ann", subject, false, false, "Mon, 12 Jun 1995 10:00:00 +0000");
    // The part that does not change with the width: 2 + 1 + 8 + 1 + 20 + 1 = 33 cells. At width 85
    // the subject gets 84 - 33 = 51, and at width 100 it gets 99 - 33 - 12 = 54, as the bar and
    // the date take 12.
    const std::string fixed =
        std::string("  ") + bar + "ann@x.or" + bar + "Ann" + std::string(17, ' ') + bar;
    struct Case {
        int listWidth;
        std::string line;
    };
    for (const Case& c : {
             // Up to 84 cells the classic line, which the list cuts at its edge.
             Case{40, fixed + std::string(50, 's')},
             Case{84, fixed + std::string(50, 's')},
             // Wider: the list shows width - 1 cells, the subject all after the fixed 33.
             Case{85, fixed + std::string(51, 's')},
             Case{99, fixed + std::string(65, 's')},
             // From 100 on: a line and 11 cells of date at the right end.
             Case{100, fixed + std::string(54, 's') + bar + "12 Jun 1995"},
             Case{130, fixed + std::string(84, 's') + bar + "12 Jun 1995"},
         }) {
        const std::string line = overviewLine(info, c.listWidth);
        EXPECT_EQ(line, c.line) << c.listWidth;
        // Narrower lists still get the full line of 83 cells, so the rule of width - 1 is checked
        // only above 84.
        if (c.listWidth > 84) {
            EXPECT_EQ(cellWidth(line), c.listWidth - 1) << c.listWidth;
        }
    }
}

TEST(OverviewLineTest, TheDateColumn) {
    struct Case {
        const char* date;
        std::string shown;
    };
    for (const Case& c : {
             // 23:30 in a zone one hour behind universal time is 00:30 on the next day, so the 5th
             // shows as the 6th.
             Case{"Tue, 5 Mar 2024 23:30:00 -0100", "06 Mar 2024"}, // in universal time
             Case{"Sun, 31 Dec 2023 08:00:00 +0000", "31 Dec 2023"},
             Case{"Mon, 12 Foo 1995 10:00:00 +0000", std::string(11, ' ')}, // month 0
             Case{"Mon, Jun 1995 10:00:00 +0000", std::string(11, ' ')},    // day 0
         }) {
        const std::string line = overviewLine(message("a", "b", "c", false, false, c.date), 100);
        // The last 11 bytes are the date column, since digits, English month names and blanks take
        // one byte a cell. A date that cannot be read leaves the column blank but in place.
        EXPECT_EQ(line.substr(line.size() - 11), c.shown) << c.date;
    }
    // A message without a "Date:" line.
    const std::string line = overviewLine(message("a", "b", "c"), 100);
    // Fourteen bytes are the bar's three and 11 blanks: the column is kept even when there is no
    // date.
    EXPECT_EQ(line.substr(line.size() - 14), bar + std::string(11, ' '));
}

} // namespace
