/*
 * Checks how recipient text is accepted or refused. isSafeAddress judges a bare address by its
 * shape and its bytes, with a narrower set for the domain than for the local part.
 * resolveRecipient returns an alias's text unchanged; from other text it takes the address and
 * gives nullopt when that is refused.
 */
#include "compose/recipient.h"

#include "base/alias_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SafeAddress, LocalAtDomainOfPlainBytesOnly) {
    for (const char* safe :
         {"bob@example.org", "ABCXYZ.abcxyz_0189-+=%!@a-b.c9", "a-b@c", "host!user%relay@gw",
          "first.last+tag=x@mail.example.org", "a@b", "a.@b-", "Z_@0"}) {
        EXPECT_TRUE(isSafeAddress(safe)) << safe;
    }
    for (const char* unsafe :
         {"", "@", "a@", "@b", "nobody", "a@b@c", "a@@b",
          // what mail reads as an option, a folder or a file
          "-Sx=y@z", "-@x", "+folder@x", ".hidden@x", "a@-x", "a@.x",
          "/usr/lib/../../../../tmp/x@y", "a/b@c", "a@b/c", "x@y:/etc", "host:a@b", "a@b:25",
          // bytes that are fine in the local part only
          "a@b_c", "a@b+c", "a@b=c", "a@b%c", "a@b!c"}) {
        EXPECT_FALSE(isSafeAddress(unsafe)) << unsafe;
    }
    // Each byte is tried in the local part and in the domain, so a rule that covered one side only
    // would show. The cast prints a number because many of these bytes are unreadable in a failure
    // message.
    for (char c : std::string(" \t\n\r;&|<>()$`'\"\\*?[]{}~#,^/:\x01\x7f\x80\xff")) {
        EXPECT_FALSE(isSafeAddress(std::string("a") + c + "@b")) << static_cast<int>(c);
        EXPECT_FALSE(isSafeAddress(std::string("a@b") + c + "c")) << static_cast<int>(c);
    }
    // The explicit length of 5 keeps the zero byte and what follows it; built from the literal
    // alone, the string would be just "a".
    EXPECT_FALSE(isSafeAddress(std::string("a\0b@c", 5)));
}

TEST(ResolveRecipient, AnAliasIsVerbatimEverythingElseMustBeSafe) {
    // None of these three texts is a single plain address, so they can come back only through the
    // alias.
    addAlias("RecipientList", "a@x.org; b@y.org");
    addAlias("RecipientLocal", "postmaster");
    addAlias("RecipientFile", "/var/mail/archive");
    EXPECT_EQ(resolveRecipient("RecipientList"), "a@x.org; b@y.org");
    EXPECT_EQ(resolveRecipient("RecipientLocal"), "postmaster");
    EXPECT_EQ(resolveRecipient("RecipientFile"), "/var/mail/archive");
    EXPECT_EQ(resolveRecipient("Bob <bob@example.org>"), "bob@example.org");
    EXPECT_EQ(resolveRecipient("a@b;rm -rf ~"), std::nullopt);
    EXPECT_EQ(resolveRecipient("x@y$(id)"), std::nullopt);
    EXPECT_EQ(resolveRecipient("-Sx=y@z"), std::nullopt);
    EXPECT_EQ(resolveRecipient("a@b`id`"), std::nullopt);
    EXPECT_EQ(resolveRecipient("a@b\nrm -rf ~"), std::nullopt);
    EXPECT_EQ(resolveRecipient("a@b\rx"), std::nullopt);
    EXPECT_EQ(resolveRecipient("Eve </usr/lib/../../../../tmp/x@y>"), std::nullopt);
    EXPECT_EQ(resolveRecipient("+folder@x"), std::nullopt);
    EXPECT_EQ(resolveRecipient("nobody"), std::nullopt);
    EXPECT_EQ(resolveRecipient(nullptr), std::nullopt);
}

} // namespace
