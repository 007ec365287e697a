// The overview's line for one message.

#include "mailbox/message_arena.h"
#include "mailbox/message_info.h"
#include "views/overview_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The records' texts live in an arena that outlives them.
MessageArena arena;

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

// The full line is 83 characters; ask with room for all of it.
constexpr std::size_t wholeLine = 84;

TEST(OverviewLineTest, FieldsSitInTheirColumns) {
    const std::string line = overviewLine(message("ann@x.org", "Ann Smith", "Lunch"), wholeLine);
    EXPECT_EQ(line, std::string("  \xB3") + "ann@x.or" + "\xB3" + "Ann Smith           " + "\xB3" +
                        "Lunch" + std::string(45, ' '));
    EXPECT_EQ(line.size(), 83u);
    EXPECT_EQ(line[2], '\xB3');
    EXPECT_EQ(line[11], '\xB3');
    EXPECT_EQ(line[32], '\xB3');
}

TEST(OverviewLineTest, Flags) {
    struct Case {
        bool urgent;
        bool expired;
        const char* start;
    };
    for (const Case& c : {Case{false, false, "  \xB3"}, Case{true, false, "P \xB3"},
                          Case{false, true, " E\xB3"}, Case{true, true, "PE\xB3"}}) {
        const std::string line = overviewLine(message("a", "b", "c", c.urgent, c.expired), 84);
        EXPECT_EQ(line.substr(0, 3), c.start) << c.urgent << c.expired;
    }
}

TEST(OverviewLineTest, MissingValuesAreBlanks) {
    const std::string line =
        overviewLine(message(std::nullopt, std::nullopt, std::nullopt), wholeLine);
    EXPECT_EQ(line, std::string("  \xB3") + std::string(8, ' ') + "\xB3" + std::string(20, ' ') +
                        "\xB3" + std::string(50, ' '));
    // Empty values look the same as missing ones.
    EXPECT_EQ(overviewLine(message("", "", ""), wholeLine), line);
}

TEST(OverviewLineTest, LongValuesAreCutWithoutAMark) {
    const std::string from = "Bartholomew Featherstonehaugh <bart@example.org>";
    const std::string subject(70, 's');
    const std::string line = overviewLine(message("someone@example.org", from, subject), 84);
    EXPECT_EQ(line.substr(3, 8), "someone@");
    EXPECT_EQ(line.substr(12, 20), "Bartholomew Feathers");
    EXPECT_EQ(line.substr(33), std::string(50, 's'));
}

TEST(OverviewLineTest, TheLineIsCutToTheCapacityLessOne) {
    const MessageInfo info = message("ann@x.org", "Ann Smith", "A subject of some length");
    // An 80-column screen: the list is 78 wide and asks with room for 79.
    EXPECT_EQ(overviewLine(info, 79), overviewLine(info, wholeLine).substr(0, 78));
    EXPECT_EQ(overviewLine(info, 3), "  ");
    EXPECT_EQ(overviewLine(info, 1), "");
    EXPECT_EQ(overviewLine(info, 0), "");
}

} // namespace
