#include "compose/recipient.h"

#include "base/alias_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SafeAddress, OnlyPlainAddressBytesAndNoOptionInFront) {
    EXPECT_TRUE(isSafeAddress("bob@example.org"));
    EXPECT_TRUE(isSafeAddress("ABCXYZ.abcxyz_0189-+=@%!:/"));
    EXPECT_TRUE(isSafeAddress("host!user%relay@gw:/x"));
    EXPECT_TRUE(isSafeAddress("a-b@c"));
    EXPECT_FALSE(isSafeAddress(""));
    EXPECT_FALSE(isSafeAddress("-Sx=y@z"));
    EXPECT_FALSE(isSafeAddress("-@x"));
    for (char c : std::string(" \t\n\r;&|<>()$`'\"\\*?[]{}~#,^\x01\x7f\x80\xff")) {
        EXPECT_FALSE(isSafeAddress(std::string("a") + c + "@b")) << static_cast<int>(c);
    }
    EXPECT_FALSE(isSafeAddress(std::string("a\0b@c", 5)));
}

TEST(ResolveRecipient, AnAliasIsVerbatimEverythingElseMustBeSafe) {
    addAlias("RecipientList", "a@x.org; b@y.org");
    addAlias("RecipientLocal", "postmaster");
    EXPECT_EQ(resolveRecipient("RecipientList"), "a@x.org; b@y.org");
    EXPECT_EQ(resolveRecipient("RecipientLocal"), "postmaster");
    EXPECT_EQ(resolveRecipient("Bob <bob@example.org>"), "bob@example.org");
    EXPECT_EQ(resolveRecipient("a@b;rm -rf ~"), std::nullopt);
    EXPECT_EQ(resolveRecipient("x@y$(id)"), std::nullopt);
    EXPECT_EQ(resolveRecipient("-Sx=y@z"), std::nullopt);
    EXPECT_EQ(resolveRecipient("a@b`id`"), std::nullopt);
    EXPECT_EQ(resolveRecipient("a@b\nrm -rf ~"), std::nullopt);
    EXPECT_EQ(resolveRecipient("a@b\rx"), std::nullopt);
    EXPECT_EQ(resolveRecipient("nobody"), std::nullopt);
    EXPECT_EQ(resolveRecipient(nullptr), std::nullopt);
}

} // namespace
