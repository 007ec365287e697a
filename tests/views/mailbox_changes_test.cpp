// A mailbox file that changes while its windows show it: cut short, grown or replaced by
// another program (the transport, an editor) while the user scrolls. Until the program next
// looks at the file (new_mail_windows_test.cpp), the windows keep what the open found and never
// read past what the file still holds: lines that are gone show as empty rows, and nothing
// breaks.

#include "mailbox_fixture.h"

#include "tv/keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace views_test;

constexpr int bodyRows = 9;

std::string numbered(int n) {
    const std::string digits = std::to_string(n);
    return "B line " + std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits;
}

// In display order: A (two lines), B (300 numbered lines), C (two lines).
std::string threeSubjects() {
    std::vector<std::string> lines;
    for (int i = 0; i < 300; ++i)
        lines.push_back(numbered(i));
    return mailMessage({"Subject: A"}, {"a one", "a two"}) + mailMessage({"Subject: B"}, lines) +
           mailMessage({"Subject: C"}, {"c one", "c two"});
}

class MailboxChangesTest : public ::testing::Test {
protected:
    // No time passes but the script's: the program does not look at the file meanwhile.
    MailboxChangesTest() : bytes(threeSubjects()), o(bytes) { o.m.screen->idleLimitMs = 0; }

    std::string row(int r) const { return bodyRow(o.m, r); }
    // The number of the body line in the first row.
    int firstShown() const { return o.message()->body->delta.y; }
    // Rows that show B lines from `first` on: the line's text while it lies before `end`
    // (the file's new end), else an empty row.
    void expectRowsFrom(int first, int end) const {
        for (int r = 0; r < bodyRows; ++r) {
            const int line = first + r;
            EXPECT_EQ(row(r), padded(line < end ? numbered(line) : "")) << "line " << line;
        }
    }
    void cutFileAt(std::size_t size) const { std::filesystem::resize_file(o.file.path(), size); }

    const std::string bytes;
    OpenedMailbox o;
};

TEST_F(MailboxChangesTest, CutShortWhileScrolledTheLinesGoneShowEmpty) {
    o.m.keys({kbCtrlRight, kbPgDn, kbPgDn});
    const int first = firstShown();
    ASSERT_GT(first, 0);
    // The file now ends inside the third block of 50 lines, which nothing has read yet.
    const int end = 120;
    cutFileAt(bytes.find(numbered(end)));
    while (firstShown() < end + bodyRows) {
        const int before = firstShown();
        o.m.keys({kbPgDn});
        ASSERT_GT(firstShown(), before);
        expectRowsFrom(firstShown(), end);
    }
    // Far past the end, back again, and to the messages that are gone altogether.
    o.m.keys({kbCtrlPgDn});
    expectRowsFrom(firstShown(), end);
    o.m.keys({kbCtrlPgUp});
    expectRowsFrom(0, end);
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(row(0), padded(""));
    o.m.keys({kbAltH, kbCtrlLeft, kbCtrlLeft, kbAltV});
    EXPECT_EQ(row(0), padded("a one"));
}

TEST_F(MailboxChangesTest, CutToNothingEveryMessageShowsEmpty) {
    o.m.keys({kbCtrlRight, kbPgDn});
    cutFileAt(0);
    // Lines that were loaded stay; every message read afresh shows empty rows.
    for (std::uint16_t key : {kbCtrlRight, kbCtrlLeft, kbPgDn, kbCtrlPgDn, kbCtrlLeft}) {
        o.m.keys({key});
        for (int r = 0; r < bodyRows; ++r)
            EXPECT_EQ(row(r), padded("")) << "row " << r;
    }
    o.m.keys({kbAltH});
    EXPECT_NE(find<THeadWindow>(o.m, o.mailbox.get()), nullptr);
}

TEST_F(MailboxChangesTest, GrownTheWindowsKeepTheMessagesTheyFound) {
    o.m.keys({kbCtrlRight, kbPgDn});
    const int first = firstShown();
    std::ofstream(o.file.path(), std::ios::binary | std::ios::app)
        << mailMessage({"Subject: D"}, {"d one"}) << std::string(100000, 'x');
    o.m.keys({kbPgDn, kbPgUp});
    expectRowsFrom(first, 300);
    // Read afresh: the same lines, to the message's last.
    o.m.keys({kbCtrlRight, kbCtrlLeft, kbCtrlPgDn});
    expectRowsFrom(firstShown(), 300);
    EXPECT_EQ(row(bodyRows - 1), padded(numbered(299)));
    o.m.keys({kbCtrlRight, kbCtrlRight});
    EXPECT_EQ(row(0), padded("c one"));
    EXPECT_EQ(o.mailbox->messageCount(), 3);
}

TEST_F(MailboxChangesTest, ReplacedByRenameTheOpenFileStaysTheOldOne) {
    o.m.keys({kbCtrlRight, kbPgDn});
    const int first = firstShown();
    const std::string other = o.file.path() + ".new";
    std::ofstream(other, std::ios::binary) << mailMessage({"Subject: Z"}, {"other"});
    std::filesystem::rename(other, o.file.path());
    o.m.keys({kbPgDn, kbPgUp});
    expectRowsFrom(first, 300);
    // Read afresh through the descriptor that the open holds.
    o.m.keys({kbCtrlRight, kbCtrlLeft, kbCtrlPgDn});
    EXPECT_GT(firstShown(), 250);
    expectRowsFrom(firstShown(), 300);
}

TEST_F(MailboxChangesTest, OverwrittenInPlaceTheRowsShowWhatIsThereNow) {
    o.m.keys({kbCtrlRight, kbPgDn});
    const int first = firstShown();
    // The same length, every byte an 'x' or a line end where one was.
    std::string other = bytes;
    for (char& c : other)
        if (c != '\n')
            c = 'x';
    std::ofstream(o.file.path(), std::ios::binary | std::ios::trunc) << other;
    // The loaded lines stay until the message is read afresh.
    o.m.keys({kbPgDn, kbPgUp});
    expectRowsFrom(first, 300);
    o.m.keys({kbCtrlRight, kbCtrlLeft});
    for (int r = 0; r < bodyRows; ++r)
        EXPECT_EQ(row(r), padded(std::string(numbered(firstShown() + r).size(), 'x')))
            << "row " << r;
    o.m.keys({kbCtrlRight, kbAltH});
    EXPECT_NE(find<THeadWindow>(o.m, o.mailbox.get()), nullptr);
}

} // namespace
