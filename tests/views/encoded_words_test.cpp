// Encoded words in From, Subject and Sender show decoded in the overview and the header strip
// and order the overview; the header window keeps the lines as they are in the file.

#include "mailbox_fixture.h"

#include "tv/keys.h"

#include <gtest/gtest.h>

namespace {

using namespace views_test;

const std::string encodedFrom = "From: =?utf-8?q?J=C3=B6rg_M=C3=BCller?= <joerg@example.de>";
// Latin-1 and UTF-8 words with a plain word between them; "S8O2bG4=" is "Köln" in UTF-8.
const std::string encodedSubject = "Subject: =?iso-8859-1?q?Gr=FC=DFe?= aus =?utf-8?b?S8O2bG4=?=";

std::string encodedMailbox() {
    // As they stand, "=?" sorts before "Apples"; decoded, "Grüße" comes after it.
    return mailMessage({encodedFrom, "Sender: joerg@example.de", encodedSubject}, {"Hallo"}) +
           mailMessage(
               {"From: Ann <ann@example.org>", "Sender: joerg@example.de", "Subject: Apples"},
               {"Hi"});
}

TEST(EncodedWordsTest, TheOverviewShowsAndOrdersTheDecodedTexts) {
    OpenedMailbox o(encodedMailbox());
    EXPECT_EQ(cells(o.m, 2, 1, 78),
              "   │joerg@ex│Ann <ann@example.org│Apples" + std::string(38, ' '));
    EXPECT_EQ(cells(o.m, 3, 1, 78),
              "   │joerg@ex│Jörg Müller <joerg@e│Grüße aus Köln" + std::string(30, ' '));
}

TEST(EncodedWordsTest, TheHeaderStripShowsTheDecodedTexts) {
    OpenedMailbox o(encodedMailbox());
    o.m.keys({kbCtrlRight});
    EXPECT_EQ(cells(o.m, 11, 1, 40), "From: Jörg Müller <joerg@example.de>    ");
    EXPECT_EQ(cells(o.m, 13, 1, 24), "Subj: Grüße aus Köln    ");
}

TEST(EncodedWordsTest, TheHeaderWindowKeepsTheLinesOfTheFile) {
    OpenedMailbox o(encodedMailbox());
    o.m.keys({kbCtrlRight, kbAltH});
    ASSERT_NE(o.header(), nullptr);
    EXPECT_EQ(cells(o.m, 2, 1, 78), padded(encodedFrom));
    EXPECT_EQ(cells(o.m, 4, 1, 78), padded(encodedSubject));
}

} // namespace
