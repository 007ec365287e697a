/*
 * Checks the table that maps alias names to addresses: exact, case-sensitive lookup, the first
 * definition of a name winning, and texts copied on entry. Most tests fill a table of their own,
 * so they don't affect one another; the last one goes through addAlias and findAlias to the table
 * shared by the process.
 */
#include "base/alias_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AliasTableTest, EmptyTableFindsNothing) {
    const AliasTable table;
    EXPECT_EQ(table.find("Sample"), nullptr);
    EXPECT_EQ(table.find(""), nullptr);
}

TEST(AliasTableTest, FindsTheAddressOfAName) {
    AliasTable table;
    table.add("Sample", "someone@example.com");
    ASSERT_NE(table.find("Sample"), nullptr);
    EXPECT_STREQ(table.find("Sample"), "someone@example.com");
}

TEST(AliasTableTest, FirstDefinitionWins) {
    AliasTable table;
    table.add("bob", "first@example.com");
    // The second add is ignored: it neither replaces the address nor reports an error here.
    table.add("bob", "second@example.com");
    EXPECT_STREQ(table.find("bob"), "first@example.com");
}

TEST(AliasTableTest, NamesAreCaseSensitive) {
    AliasTable table;
    table.add("Sample", "a@example.com");
    EXPECT_EQ(table.find("SAMPLE"), nullptr);
    EXPECT_EQ(table.find("sample"), nullptr);
    // Another spelling is another key, so this is not dropped as a duplicate and both addresses
    // can be found.
    table.add("SAMPLE", "b@example.com");
    EXPECT_STREQ(table.find("Sample"), "a@example.com");
    EXPECT_STREQ(table.find("SAMPLE"), "b@example.com");
}

// Blanks count as part of a name, neither trimmed nor padded, and a mere beginning such as "bo"
// does not match.
TEST(AliasTableTest, WholeNamesCompare) {
    AliasTable table;
    table.add("bob ", "blank@example.com");
    EXPECT_EQ(table.find("bob"), nullptr);
    EXPECT_EQ(table.find("bob  "), nullptr);
    EXPECT_EQ(table.find("bo"), nullptr);
    EXPECT_STREQ(table.find("bob "), "blank@example.com");
    table.add("bob", "plain@example.com");
    EXPECT_STREQ(table.find("bob"), "plain@example.com");
}

TEST(AliasTableTest, EmptyNameIsAKey) {
    AliasTable table;
    table.add("", "nobody@example.com");
    EXPECT_STREQ(table.find(""), "nobody@example.com");
}

// The table doesn't parse addresses: lists, outer blanks, a missing @ and an empty text all come
// back as given.
TEST(AliasTableTest, AddressIsKeptVerbatim) {
    AliasTable table;
    table.add("list", " a@x, b@y ; and more\t");
    table.add("local", "postmaster");
    table.add("none", "");
    EXPECT_STREQ(table.find("list"), " a@x, b@y ; and more\t");
    EXPECT_STREQ(table.find("local"), "postmaster");
    EXPECT_STREQ(table.find("none"), "");
}

TEST(AliasTableTest, KeepsItsOwnCopies) {
    AliasTable table;
    char name[] = "ann";
    char address[] = "ann@example.com";
    table.add(name, address);
    // Changing the caller's buffers after the add shows whether the table kept pointers to them:
    // it would then find "xnn" instead of "ann".
    name[0] = 'x';
    address[0] = 'x';
    EXPECT_STREQ(table.find("ann"), "ann@example.com");
    EXPECT_EQ(table.find("xnn"), nullptr);
}

TEST(AliasTableTest, ManyNamesAllFoundInSharedBuckets) {
    // Far more names than buckets, so every bucket holds a chain.
    AliasTable table;
    for (int i = 0; i < 5000; ++i)
        table.add(("n" + std::to_string(i)).c_str(), ("a" + std::to_string(i)).c_str());
    for (int i = 0; i < 5000; ++i) {
        const char* found = table.find(("n" + std::to_string(i)).c_str());
        // Must stop the test here, as building a std::string from a null pointer below is
        // undefined.
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(std::string(found), "a" + std::to_string(i));
    }
    // One past the last name added, so a miss is also checked in a full table.
    EXPECT_EQ(table.find("n5000"), nullptr);
}

TEST(AliasTableTest, BytesAboveAsciiAreOrdinaryCharacters) {
    AliasTable table;
    // Where char is signed these bytes are negative, so a bucket index must not be computed from
    // them as they stand. In Latin-1 \xf6 and \xd6 are the small and capital form of one letter,
    // and they still count as different.
    table.add("J\xf6rg", "joerg@example.com");
    EXPECT_STREQ(table.find("J\xf6rg"), "joerg@example.com");
    EXPECT_EQ(table.find("J\xd6rg"), nullptr);
}

// A null name can't be found afterwards, while a null address is stored as an empty text, so its
// name is still found.
TEST(AliasTableTest, NullTextsAreHarmless) {
    AliasTable table;
    table.add(nullptr, "x@y");
    table.add("n", nullptr);
    EXPECT_EQ(table.find(nullptr), nullptr);
    EXPECT_STREQ(table.find("n"), "");
}

TEST(GlobalAliasTableTest, AddAliasAndFindAliasUseTheOneTable) {
    addAlias("globalTableName", "global@example.com");
    addAlias("globalTableName", "later@example.com");
    EXPECT_STREQ(findAlias("globalTableName"), "global@example.com");
    // Compares the pointers, not the texts: they are equal only if both calls reach the same
    // stored entry.
    EXPECT_EQ(aliasTable().find("globalTableName"), findAlias("globalTableName"));
    EXPECT_EQ(findAlias("GlobalTableName"), nullptr);
}

} // namespace
