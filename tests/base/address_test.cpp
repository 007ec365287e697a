/*
 * Checks how resolveAddress turns a text into one bare address. The text is first looked up whole
 * as an alias, whose address comes back verbatim; otherwise the word around the first @ is taken,
 * and the result is empty if either side of that @ is missing. Most of this is a table of cases
 * run by one parameterized test against aliases added beforehand, and two single tests cover an
 * unchanged argument and the empty alias name.
 */
#include "base/address.h"

#include "base/alias_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace {

struct AddressCase {
    const char* name;
    const char* text;
    // nullopt stands for "no usable address", which is different from an empty string.
    std::optional<std::string> expected;
};

// GoogleTest finds this overload by the parameter's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

class ResolveAddressTest : public ::testing::TestWithParam<AddressCase> {
protected:
    // Runs once before the first case. The aliases go into the table shared by the whole process
    // and stay there, and a first definition wins, so these names must not clash with those of
    // other tests in the same program.
    static void SetUpTestSuite() {
        addAlias("ResolveSample", "someone@example.com");
        addAlias("resolveLocal", "postmaster");
        addAlias("resolveList", "a@x.org, b@y.org (both)");
        // An alias name that itself looks like an address, to show that the lookup comes before
        // the address rules.
        addAlias("team@home", "t1@x.org,t2@y.org");
        // The trailing blank is part of the name, so "resolveSpaced" without it finds nothing.
        addAlias("resolveSpaced ", "spaced@example.com");
    }
};

TEST_P(ResolveAddressTest, GivesOneBareAddress) {
    const AddressCase& c = GetParam();
    EXPECT_EQ(resolveAddress(c.text), c.expected);
}

const std::nullopt_t none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveAddressTest,
    ::testing::Values(
        AddressCase{"Absent", nullptr, none}, AddressCase{"Empty", "", none},
        AddressCase{"AliasVerbatim", "ResolveSample", "someone@example.com"},
        AddressCase{"AliasWithoutAt", "resolveLocal", "postmaster"},
        AddressCase{"AliasWithSeveralAddresses", "resolveList", "a@x.org, b@y.org (both)"},
        AddressCase{"AliasBeforeAddressRules", "team@home", "t1@x.org,t2@y.org"},
        AddressCase{"AliasNameWithTrailingBlank", "resolveSpaced ", "spaced@example.com"},
        AddressCase{"AliasNeedsTheWholeText", "resolveSpaced", none},
        AddressCase{"AliasCaseSensitive", "RESOLVESAMPLE", none},
        AddressCase{"TrailingBlankMissesAlias", "ResolveSample ", none},
        AddressCase{"Bare", "john@example.org", "john@example.org"},
        AddressCase{"KeepsLetterCase", "John.Doe@Example.ORG", "John.Doe@Example.ORG"},
        AddressCase{"NameAndAngleBrackets", "John Doe <john@example.org>", "john@example.org"},
        AddressCase{"AngleBracketsAlone", "<john@example.org>", "john@example.org"},
        AddressCase{"DoubleQuotes", "\"john@example.org\"", "john@example.org"},
        AddressCase{"QuotedNameFirst", "\"Doe, John\" <john@example.org>", "john@example.org"},
        AddressCase{"CommentAfter", "john@example.org (John Doe)", "john@example.org"},
        AddressCase{"NameAfter", "john@example.org John", "john@example.org"},
        AddressCase{"Tabs", "x\tjohn@example.org\ty", "john@example.org"},
        AddressCase{"CommaIsNoSeparator", "a@x.org,b@y.org", "a@x.org,b@y.org"},
        AddressCase{"ParenthesesAreNoSeparators", "(a@x.org)", "(a@x.org)"},
        AddressCase{"OnlyFirstAtCounts", "a@b@c", "a@b@c"},
        AddressCase{"LaterAddressIgnored", "nobody at all <x@y>", "x@y"},
        AddressCase{"NoAt", "John Doe", none}, AddressCase{"AtFirst", "@example.org", none},
        AddressCase{"AtLast", "john@", none}, AddressCase{"AtAlone", "@", none},
        AddressCase{"BlankBeforeAt", "john @example.org", none},
        AddressCase{"BlankAfterAt", "john@ example.org", none},
        AddressCase{"BracketBeforeAt", "John <@example.org>", none},
        AddressCase{"BracketAfterAt", "<john@>", none},
        AddressCase{"QuoteAfterAt", "\"john@\"", none},
        AddressCase{"FirstAtUnusableSecondIgnored", "@x a@b", none}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST(ResolveAddressArgumentTest, TextIsNotChanged) {
    // A writable array rather than a literal, so that cutting the text in place would show in the
    // comparison below.
    char text[] = "John <john@example.org>";
    const std::optional<std::string> address = resolveAddress(text);
    EXPECT_EQ(address, "john@example.org");
    EXPECT_STREQ(text, "John <john@example.org>");
}

// The child exits with 0 only if the alias's address comes back, and that exit code is all the
// parent checks.
TEST(ResolveAddressArgumentTest, EmptyAliasNameMatchesTheEmptyText) {
    // In a child of its own: the alias would change what the empty text gives elsewhere.
    EXPECT_EXIT(
        {
            addAlias("", "empty@example.com");
            std::exit(resolveAddress("") == "empty@example.com" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
