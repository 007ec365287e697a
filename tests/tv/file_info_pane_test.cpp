/*
 * Checks how TFileInfoPane turns a time and a file entry into text, first through its two
 * formatters and then in rows drawn by a pane inserted in a ScriptedRoot. The moments are built
 * from local time, so the expected texts hold in any ordinary time zone.
 */
#include "tv/file_info_pane.h"

#include "control_harness.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

std::time_t localMoment(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(FileInfoPaneTest, DatesReadMonthDayCommaYear) {
    EXPECT_EQ(TFileInfoPane::formatDate(localMoment(2026, 12, 22, 9, 0)), "Dec 22,2026");
    EXPECT_EQ(TFileInfoPane::formatDate(localMoment(1999, 1, 3, 9, 0)), "Jan 03,1999");
}

TEST(FileInfoPaneTest, TimesUseATwelveHourClock) {
    // Hour 0 reads as 12 with an "a" and noon as 12 with a "p"; 23 becomes 11.
    EXPECT_EQ(TFileInfoPane::formatTime(localMoment(2026, 5, 1, 0, 5)), "12:05a");
    EXPECT_EQ(TFileInfoPane::formatTime(localMoment(2026, 5, 1, 11, 59)), "11:59a");
    EXPECT_EQ(TFileInfoPane::formatTime(localMoment(2026, 5, 1, 12, 0)), "12:00p");
    EXPECT_EQ(TFileInfoPane::formatTime(localMoment(2026, 5, 1, 23, 30)), "11:30p");
}

TEST(FileInfoPaneTest, ADirectoryShowsNoSizeAndALongNameIsCut) {
    ScriptedRoot root;
    auto* pane = root.insert(std::make_unique<TFileInfoPane>(TRect(0, 0, 47, 2)));
    TFileEntry entry;
    entry.name = "a-rather-long-directory-name";
    entry.isDirectory = true;
    entry.modified = localMoment(2026, 7, 4, 13, 15);
    pane->setEntry(&entry);
    // The name is cut to 12 characters and the size column stays blank, so the date still starts
    // at column 25.
    EXPECT_EQ(rowOf(*pane, 1), " a-rather-lon            Jul 04,2026  01:15p   ");
    pane->setEntry(nullptr);
    // Without an entry the row must be blanked, or the old text would remain.
    EXPECT_EQ(rowOf(*pane, 1), std::string(47, ' '));
    EXPECT_EQ(pane->cellAt(0, 0)->attr, 0x1E);
}

} // namespace
