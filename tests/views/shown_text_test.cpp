// Mailbox texts on screen: valid UTF-8 as its characters, in cells; everything else as code
// page 437 glyphs, never raw.

#include "mailbox_fixture.h"

#include "tv/keys.h"

#include <gtest/gtest.h>

namespace {

using namespace views_test;

std::string utf8Mailbox() {
    return mailMessage(
               {"From: Zoë Müller <zoe@example.de>", "Sender: zoë@x.de", "Subject: 日本語のメール",
                "Date: Mon, 3 Jan 2005 10:00:00 +0000", "X-Wide: 語" + std::string(100, 'w')},
               {"Grüße aus Köln", "日本語テキスト", "> zitiert: schön", std::string(100, 'x')}) +
           mailMessage({"From: \x1b]0;owned\x07 Mallory", "Sender: zz@x.org",
                        "Subject: \x1b[2J\x1b[31mred \x9b alert \xff"},
                       {"\x1b[1;1Hhome \x1b(0lqk\x1b(B", "tab\there \x7f del", "\xc3\x28 bad"});
}

TEST(ShownTextTest, UTF8InTheOverview) {
    OpenedMailbox o(utf8Mailbox());
    // Each field cut and padded in cells, the line cut at the list's width.
    EXPECT_EQ(cells(o.m, 2, 1, 78),
              "   │zoë@x.de│Zoë Müller <zoe@exam│日本語のメール" + std::string(30, ' '));
}

TEST(ShownTextTest, UTF8InTheHeaderStrip) {
    OpenedMailbox o(utf8Mailbox());
    EXPECT_EQ(cells(o.m, 10, 1, 16), "Sent: zoë@x.de  ");
    EXPECT_EQ(cells(o.m, 11, 1, 40), "From: Zoë Müller <zoe@example.de>       ");
    EXPECT_EQ(cells(o.m, 13, 1, 24), "Subj: 日本語のメール    ");
}

TEST(ShownTextTest, TheHeaderStripCutsItsValuesInCells) {
    // Two-byte letters well past the strip's width, and a wide character at its right edge.
    std::string accents;
    for (int i = 0; i < 80; ++i) {
        accents += "é";
    }
    OpenedMailbox o(
        mailMessage({"From: " + std::string(71, 'a') + "語", "Subject: " + accents}, {"x"}));
    std::string shown;
    for (int i = 0; i < 72; ++i) {
        shown += "é";
    }
    EXPECT_EQ(cells(o.m, 13, 1, 78), "Subj: " + shown);
    EXPECT_EQ(cells(o.m, 11, 1, 78), "From: " + std::string(71, 'a') + " ");
}

TEST(ShownTextTest, TheBodyScrollsByCells) {
    OpenedMailbox o(utf8Mailbox());
    EXPECT_EQ(cells(o.m, 14, 1, 16), "Grüße aus Köln  ");
    EXPECT_EQ(cells(o.m, 15, 1, 16), "日本語テキスト  ");
    o.m.keys({kbRight});
    EXPECT_EQ(cells(o.m, 14, 1, 16), "rüße aus Köln   ");
    // A wide character cut by the left edge leaves a blank for its right half.
    EXPECT_EQ(cells(o.m, 15, 1, 16), " 本語テキスト   ");
    o.m.keys({kbRight});
    EXPECT_EQ(cells(o.m, 15, 1, 16), "本語テキスト    ");
    EXPECT_EQ(cells(o.m, 16, 1, 16), "zitiert: schön  ");
}

TEST(ShownTextTest, TheHeaderViewScrollsByCells) {
    OpenedMailbox o(utf8Mailbox());
    o.m.keys({kbAltH, kbDown});
    // Rows 2 to 6 of the screen: lines 1 to 5 of the header.
    EXPECT_EQ(cells(o.m, 3, 1, 25), "Subject: 日本語のメール  ");
    EXPECT_EQ(cells(o.m, 5, 1, 12), "X-Wide: 語ww");
    // Its widest line counts cells: "X-Wide: " and the wide character take ten.
    EXPECT_EQ(o.header()->headView->limit.x, 8 + 2 + 100);
    o.m.keys({kbEnd});
    EXPECT_EQ(cells(o.m, 5, 1, 78), std::string(78, 'w'));
    o.m.keys(
        {kbHome, kbRight, kbRight, kbRight, kbRight, kbRight, kbRight, kbRight, kbRight, kbRight});
    // Nine cells in: the right half of the wide character shows as a blank.
    EXPECT_EQ(cells(o.m, 5, 1, 4), " www");
}

TEST(ShownTextTest, ControlBytesAndOtherBytesShowAsGlyphs) {
    OpenedMailbox o(utf8Mailbox());
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(cells(o.m, 11, 1, 28), "From: ←]0;owned• Mallory    ");
    EXPECT_EQ(cells(o.m, 13, 1, 34), "Subj: ←[2J←[31mred ¢ alert \u00a0      ");
    EXPECT_EQ(cells(o.m, 14, 1, 26), "←[1;1Hhome ←(0lqk←(B      ");
    // A tab is no control byte here: it moves on to the next multiple of 8 columns.
    EXPECT_EQ(cells(o.m, 15, 1, 18), "tab     here ⌂ del");
    EXPECT_EQ(cells(o.m, 16, 1, 8), "├( bad  ");
    // The overview line of the message too.
    EXPECT_EQ(cells(o.m, 3, 1, 60),
              "   │zz@x.org│←]0;owned• Mallory  │←[2J←[31mred ¢ alert \u00a0" +
                  std::string(4, ' '));
}

TEST(ShownTextTest, AFieldEndingInALoneLeadByteStaysApartFromTheLine) {
    OpenedMailbox o(mailMessage({"From: Ren\xC3", "Sender: a@bcdef\xC3"}, {"x"}));
    EXPECT_EQ(cells(o.m, 2, 1, 40), "   │a@bcdef├│Ren├                │      ");
}

} // namespace
