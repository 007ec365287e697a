// The overview's line for one message.

#include "mailbox/message_arena.h"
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

// A nullopt argument skips its setText call while an empty string still makes it, so the tests can
// build both a missing and an empty value.
MessageInfo message(std::optional<std::string> sender, std::optional<std::string> from,
                    std::optional<std::string> subject, bool urgent = false, bool expired = false) {
    HeaderValues values;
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

// One cell on screen but three bytes in UTF-8, so size() and byte offsets of a line differ from
// its cell count.
constexpr const char* bar = "│";

TEST(OverviewLineTest, FieldsSitInTheirColumns) {
    const std::string line = overviewLine(message("ann@x.org", "Ann Smith", "Lunch"));
    // The sender has nine cells and loses its last one to the eight-cell field; Lunch takes 5 of
    // 50 cells, hence 45 blanks. With the bars that is 2 + 1 + 8 + 1 + 20 + 1 + 50 = 83.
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
        // The prefix is measured in bytes: two for the flags plus three for the bar. A shorter one
        // would split the bar's UTF-8 sequence.
        EXPECT_EQ(line.substr(0, 2 + std::strlen(bar)), c.start + bar) << c.urgent << c.expired;
    }
}

TEST(OverviewLineTest, MissingValuesAreBlanks) {
    const std::string line = overviewLine(message(std::nullopt, std::nullopt, std::nullopt));
    // An absent value keeps its field's full width, so the bars stay in the same columns on each
    // line.
    EXPECT_EQ(line, std::string("  ") + bar + std::string(8, ' ') + bar + std::string(20, ' ') +
                        bar + std::string(50, ' '));
    // Empty values look the same as missing ones.
    EXPECT_EQ(overviewLine(message("", "", "")), line);
}

TEST(OverviewLineTest, LongValuesAreCutWithoutAMark) {
    const std::string from = "Bartholomew Featherstonehaugh <bart@example.org>";
    const std::string subject(70, 's');
    EXPECT_EQ(overviewLine(message("someone@example.org", from, subject)),
              std::string("  ") + bar + "someone@" + bar + "Bartholomew Feathers" + bar +
                  std::string(50, 's'));
}

TEST(OverviewLineTest, CutsAndPaddingCountCells) {
    // "Zoë Müller" is 10 cells in 12 bytes; "日本語" is three wide characters, six cells.
    const std::string line = overviewLine(message("zoë@x.de", "Zoë Müller", "日本語のメール"));
    // The sender is 8 cells in 9 bytes, so a cut by bytes would lose its last letter. The
    // subject's seven wide characters take 14 cells, leaving 36 of 50 blank.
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
    // 19 + 2 cells would overrun the field of 20, so one blank fills it. The b after the wide
    // character is dropped too, although it alone would fit.
    EXPECT_EQ(line, std::string("  ") + bar + "a       " + bar + std::string(19, 'a') + " " + bar +
                        std::string(49, 's') + " ");
}

TEST(OverviewLineTest, EachFieldIsReadOnItsOwn) {
    // A sender cut after a lone lead byte, a from ending in one: neither joins what follows.
    const std::string line = overviewLine(message("abcdefg\xC3", "Ren\xC3", "\xB3x"));
    // The bytes C3 and B3 side by side would decode as one letter, ó. Kept apart by the bar, each
    // shows as its own one-cell glyph: Ren├ leaves 16 blanks of 20, and │x leaves 48 of 50.
    EXPECT_EQ(shownText(line), std::string("  ") + bar + "abcdefg├" + bar + "Ren├" +
                                   std::string(16, ' ') + bar + "│x" + std::string(48, ' '));
    EXPECT_EQ(cellWidth(line), 83);
}

TEST(OverviewLineTest, ControlBytesShowAsGlyphs) {
    const std::string line = overviewLine(message("a\x1b[2Jb", "\x07", "\x1b]0;title\x07"));
    const std::string shown = shownText(line);
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
    EXPECT_EQ(shown.find('\x07'), std::string::npos);
    // Each control byte takes one cell once shown, so the padding is right only if it was counted
    // that way: the sender is 6 cells plus 2 blanks, the subject 10 plus 40.
    EXPECT_EQ(shown, std::string("  ") + bar + "a←[2Jb  " + bar + "•" + std::string(19, ' ') + bar +
                         "←]0;title•" + std::string(40, ' '));
}

} // namespace
